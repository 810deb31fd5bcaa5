// The handlers DoCommand dispatches to, one file per group.
#pragma once

#include <optional>

#include "commands/command_set.h"
#include "selvane/mapi/exchext.h"

namespace selvane::mailward {

class ExtensionObject;

// Outlook's own commands that the add-in watches in this window; nothing when
// the command is not one of them.
std::optional<HRESULT> HandleOutlookCommand(ExtensionObject& extension, LPEXCHEXTCALLBACK callback, UINT command);

// The add-in's commands.
void RunEncrypt(ExtensionObject& extension, LPEXCHEXTCALLBACK callback);
void RunChangeOptions(ExtensionObject& extension, LPEXCHEXTCALLBACK callback);
void RunEncryptNext(ExtensionObject& extension, LPEXCHEXTCALLBACK callback);
void RunDecrypt(ExtensionObject& extension, LPEXCHEXTCALLBACK callback);
void RunSendContactInformation(ExtensionObject& extension);
void RunSendTobrin();
// Returns 1 when new defaults were saved.
int RunDefaultOptions(ExtensionObject& extension);
void RunHelp();
void RunAbout();

// The encryption information notice, when the user still wants it; it edits
// and stores the defaults' ShowEncryptWarning.
void OfferEncryptNotice(ExtensionObject& extension);

}  // namespace selvane::mailward
