// The sending side's message boxes and their texts.
#pragma once

#include <string_view>

#include "selvane/ui/ui.h"

namespace selvane::mailsend {

inline constexpr std::string_view kCaption = "Selvane";

int ShowMessage(std::string_view text, ui::Icon icon, ui::Window* owner, ui::Buttons buttons = ui::Buttons::Ok,
                std::string_view caption = kCaption);

// The numbered messages of the encryption on send.
// "An Error occurred while encrypting email. Error <code>"
void ShowEncryptError(std::string_view code, ui::Window* owner, ui::Icon icon = ui::Icon::Error);
// "... Selvane failed to encrypt attachment(s). Error <code>"
void ShowAttachmentError(std::string_view code, ui::Window* owner, ui::Icon icon = ui::Icon::Error);
// "... Selvane failed to retrieve the embedded object. Error <code>"
void ShowEmbeddedObjectRetrieveError(std::string_view code, ui::Window* owner);
// "... Selvane failed to encrypt the embedded object. Error <code>"
void ShowEmbeddedObjectEncryptError(std::string_view code, ui::Window* owner);
// "... Selvane was unable to resolve the email recipients. Error <code>"
void ShowResolveError(std::string_view code, ui::Window* owner);
// "An Error occured while encrypting email. Error <code>" (as spelt for 202.17 to 202.21)
void ShowRecipientChangeError(std::string_view code, ui::Window* owner, ui::Icon icon = ui::Icon::Error);

}  // namespace selvane::mailsend
