/*
 * Builds the receiving side's error texts by appending a code to a fixed sentence, and shows any
 * text in an OK-only box with the caption "Selvane" over the given owner.
 */
#include "messages.h"

namespace selvane::mailreceive {

void Show(std::string_view text, ui::Icon icon, ui::Window* owner) {
    ui::current().messageBox(text, "Selvane", ui::Buttons::Ok, icon, owner);
}

// The code is appended as given, so dotted codes pass through unchanged: PlainError("301.1") ends
// in "Error 301.1".
std::string PlainError(std::string_view code) {
    return "An Error occurred while decrypting email. Error " + std::string(code);
}

std::string AttachmentError(std::string_view code) {
    return "An Error occurred while decrypting email. Selvane failed to decrypt attachment(s). Error " +
           std::string(code);
}

std::string AttachmentErrorCapital(std::string_view code) {
    return "An Error occurred while Decrypting email. Selvane failed to decrypt attachment(s). Error " +
           std::string(code);
}

std::string UserInfoError(std::string_view code) {
    return "An Error occurred while decrypting email. Selvane was unable to fetch Outlook user information. Error " +
           std::string(code);
}

}  // namespace selvane::mailreceive
