/*
 * Shows the sending side's message boxes. Each numbered error joins a fixed lead text, the word
 * "Error " and the caller's code, then goes through ShowMessage to the current UI's messageBox.
 * Every lead ends in a space so the code follows cleanly. For example, ShowResolveError("203.3",
 * owner) shows "...Selvane was unable to resolve the email recipients. Error 203.3" with the error
 * icon, the default caption and an OK button.
 */
#include "messages.h"

#include <string>

namespace selvane::mailsend {

namespace {

// Builds lead + "Error " + code and shows it with the icon the caller passed.
void ShowNumbered(std::string_view lead, std::string_view code, ui::Window* owner, ui::Icon icon) {
    std::string text(lead);
    text += "Error ";
    text += code;
    ShowMessage(text, icon, owner);
}

}  // namespace

int ShowMessage(std::string_view text, ui::Icon icon, ui::Window* owner, ui::Buttons buttons,
                std::string_view caption) {
    // The messageBox result is returned, so callers that pass other buttons can tell which one was
    // pressed.
    return ui::current().messageBox(text, caption, buttons, icon, owner);
}

void ShowEncryptError(std::string_view code, ui::Window* owner, ui::Icon icon) {
    ShowNumbered("An Error occurred while encrypting email. ", code, owner, icon);
}

void ShowAttachmentError(std::string_view code, ui::Window* owner, ui::Icon icon) {
    ShowNumbered("An Error occurred while encrypting email. Selvane failed to encrypt attachment(s). ", code, owner,
                 icon);
}

void ShowEmbeddedObjectRetrieveError(std::string_view code, ui::Window* owner) {
    ShowNumbered("An Error occurred while encrypting email. Selvane failed to retrieve the embedded object. ", code,
                 owner, ui::Icon::Error);
}

void ShowEmbeddedObjectEncryptError(std::string_view code, ui::Window* owner) {
    ShowNumbered("An Error occurred while encrypting email. Selvane failed to encrypt the embedded object. ", code,
                 owner, ui::Icon::Error);
}

void ShowResolveError(std::string_view code, ui::Window* owner) {
    ShowNumbered("An Error occurred while encrypting email. Selvane was unable to resolve the email recipients. ",
                 code, owner, ui::Icon::Error);
}

void ShowRecipientChangeError(std::string_view code, ui::Window* owner, ui::Icon icon) {
    ShowNumbered("An Error occured while encrypting email. ", code, owner, icon);
}

}  // namespace selvane::mailsend
