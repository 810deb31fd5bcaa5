/*
 * Turns a Simple MAPI message into an argument list for a desktop mail composer and runs it,
 * mapping the outcome to MAPI result codes. The composer is xdg-email unless SELVANE_MAIL_COMPOSER
 * names another. BuildComposerCommand checks recipients and attachments while it builds argv, so a
 * bad message is refused before any process starts. ComposeWithMailClient then starts the program,
 * waits for it and reads its exit status.
 */
#include "selvane/platform/mail_composer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "selvane/platform/process.h"

namespace selvane::platform::mapi {
namespace {

// xdg-email's exit code for an attachment that does not exist.
constexpr int kComposerFileMissing = 2;

// Only text is lowered, so prefix must be given in lower case: "SMTP:ann@x" matches "smtp:".
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

std::string RecipientAddress(const MapiRecipDesc& recipient) {
  std::string_view address = recipient.lpszAddress != nullptr ? recipient.lpszAddress : "";
  // Only one prefix is removed, so "SMTP:mailto:x@y" becomes "mailto:x@y". An address that is
  // empty after this, or null, falls back to the display name.
  if (StartsWithNoCase(address, "smtp:")) address.remove_prefix(5);
  if (address.empty() && recipient.lpszName != nullptr) address = recipient.lpszName;
  return std::string(address);
}

// Directories and unreadable files are refused. The check runs before launch, so a bad path gives
// MAPI_E_ATTACHMENT_NOT_FOUND rather than a composer failure.
bool IsReadableFile(const char* path) {
  struct stat info {};
  return path != nullptr && *path != '\0' && ::stat(path, &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path, R_OK) == 0;
}

}  // namespace

std::string MailComposerProgram() {
  const char* configured = std::getenv("SELVANE_MAIL_COMPOSER");
  return (configured != nullptr && *configured != '\0') ? configured : "xdg-email";
}

ULONG BuildComposerCommand(const MapiMessage& message, const std::string& program, std::vector<std::string>& argv) {
  argv = {program, "--utf8"};
  // The composer refuses empty option values, and an empty field is simply
  // left for the user to fill in.
  if (message.lpszSubject != nullptr && *message.lpszSubject != '\0') {
    argv.insert(argv.end(), {"--subject", message.lpszSubject});
  }
  if (message.lpszNoteText != nullptr && *message.lpszNoteText != '\0') {
    argv.insert(argv.end(), {"--body", message.lpszNoteText});
  }
  // This is checked after subject and body, so an early return leaves argv partly filled;
  // ComposeWithMailClient uses argv only on SUCCESS_SUCCESS.
  if (message.nRecipCount > 0 && message.lpRecips == nullptr) return MAPI_E_INVALID_RECIPS;
  for (ULONG i = 0; i < message.nRecipCount; ++i) {
    const MapiRecipDesc& recipient = message.lpRecips[i];
    const char* option = nullptr;
    switch (recipient.ulRecipClass) {
      // The originator is the sender, not someone to write to, so it adds no option.
      case MAPI_ORIG: continue;
      case MAPI_TO: option = "--to"; break;
      case MAPI_CC: option = "--cc"; break;
      case MAPI_BCC: option = "--bcc"; break;
      default: return MAPI_E_BAD_RECIPTYPE;
    }
    std::string address = RecipientAddress(recipient);
    if (address.empty()) return MAPI_E_UNKNOWN_RECIPIENT;
    argv.insert(argv.end(), {option, std::move(address)});
  }
  if (message.nFileCount > 0 && message.lpFiles == nullptr) return MAPI_E_ATTACHMENT_NOT_FOUND;
  for (ULONG i = 0; i < message.nFileCount; ++i) {
    const char* path = message.lpFiles[i].lpszPathName;
    if (!IsReadableFile(path)) return MAPI_E_ATTACHMENT_NOT_FOUND;
    argv.insert(argv.end(), {"--attach", path});
  }
  return SUCCESS_SUCCESS;
}

ULONG ComposeWithMailClient(const MapiMessage& message) {
  std::vector<std::string> argv;
  if (const ULONG result = BuildComposerCommand(message, MailComposerProgram(), argv); result != SUCCESS_SUCCESS) {
    return result;
  }
  int error = 0;
  const auto pid = StartProcess(argv, &error);
  // StartProcess gives no pid when the start fails; only ENOMEM maps to its own code.
  if (!pid) return error == ENOMEM ? MAPI_E_INSUFFICIENT_MEMORY : MAPI_E_FAILURE;
  const ProcessExit exit = WaitForProcess(*pid);
  if (exit.exited && exit.code == 0) return SUCCESS_SUCCESS;
  // A run ended by a signal, or with any other nonzero code, is a plain failure.
  if (exit.exited && exit.code == kComposerFileMissing) return MAPI_E_ATTACHMENT_NOT_FOUND;
  return MAPI_E_FAILURE;
}

}  // namespace selvane::platform::mapi
