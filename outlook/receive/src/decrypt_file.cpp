// One encrypted file through the engine: the passwords that already opened
// files first, then the password dialog for as long as the engine asks.
#include "messages.h"
#include "selvane/mailward/decrypt.h"

namespace selvane::mailreceive {

namespace {

// These are the engine answers that are told apart here; any other answer marks the file as not
// meant for this user.
constexpr int kEngineOk = 0;
constexpr int kEngineExpired = 14;
constexpr int kEngineWrongPassword = 18;
constexpr int kEnginePasswordRequired = 19;

// For "  Hi \r\n" this gives "Hi"; text made only of blanks gives an empty string.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Tries each password in order; the index of the first that opens, or -1
// with `result` the last engine answer.
int TryEach(DecryptionRun& run, const std::vector<std::string>& passwords, const std::string& in,
            const std::string& out, int& result) {
    for (std::size_t i = 0; i < passwords.size(); ++i) {
        result = run.engine().decryptFile(in.c_str(), out.c_str(), passwords[i].c_str());
        if (result == kEngineOk) return static_cast<int>(i);
    }
    return -1;
}

// With no saved passwords the engine is tried once with an empty password. Otherwise the message's
// list is tried first and then the add-in list, and a password that opens the file is copied into
// the other list. When none opens, `result` is the last answer from the last list tried, so an
// empty add-in list leaves the message list's answer.
int FirstAttempt(DecryptionRun& run, const std::string& in, const std::string& out) {
    PasswordList& message = run.messagePasswords;
    PasswordList& addin = run.state.addinPasswords;
    int result = -1;
    if (message.empty() && addin.empty()) return run.engine().decryptFile(in.c_str(), out.c_str(), "");
    if (!message.empty()) {
        const int found = TryEach(run, message.items(), in, out, result);
        if (found >= 0) {
            addin.add(message.items()[static_cast<std::size_t>(found)]);
            return result;
        }
    }
    const int found = TryEach(run, addin.items(), in, out, result);
    if (found >= 0) message.add(addin.items()[static_cast<std::size_t>(found)]);
    return result;
}

// A subject made only of blanks counts as none; otherwise the subject is quoted untrimmed.
std::string PromptFor(const DecryptionRun& run, const std::string& name, bool isBody) {
    if (!isBody) return "Please enter a password for document- " + name;
    const std::string subject = Trimmed(run.subject);
    if (subject.empty()) return "Please enter a password for email message.";
    return "Please enter a password for email message with subject: " + run.subject + ".";
}

}  // namespace

// Loops until the engine succeeds or an answer ends the file; every ending but success sets
// state.handled to 1 before returning.
int DecryptFileWithPasswords(DecryptionRun& run, const std::string& encryptedPath, const std::string& outputPath,
                             const std::string& name, bool isBody) {
    int result = FirstAttempt(run, encryptedPath, outputPath);
    for (;;) {
        if (result == kEngineOk) return kDone;
        if (result == kEngineExpired) {
            run.state.handled = 1;
            Show(kExpired, ui::Icon::Warning, run.owner());
            return kCancelledOrExpired;
        }
        // A body answers kBodyNotForUs, while a document answers the raw engine code.
        if (result != kEngineWrongPassword && result != kEnginePasswordRequired) {
            run.state.handled = 1;
            if (isBody) {
                Show(kBodyNotForUsText, ui::Icon::Warning, run.owner());
                return kBodyNotForUs;
            }
            Show(name + " " + kDocumentNotForUs, ui::Icon::Warning, run.owner());
            return result;
        }
        // The dialog belongs to the command's window; opened from a read
        // window it belongs to Outlook's top window.
        ui::Window* promptOwner = run.state.decrypting == 1 ? run.owner() : nullptr;
        // Without a password dialog the file ends as cancelled and nothing is shown.
        if (!run.settings.askPassword) {
            run.state.handled = 1;
            return kCancelledOrExpired;
        }
        const std::string prompt = PromptFor(run, name, isBody);
        for (;;) {
            PasswordAnswer answer = run.settings.askPassword(promptOwner, prompt);
            if (answer.kind == PasswordAnswer::Kind::Cancel) {
                Wipe(answer.password);
                run.state.handled = 1;
                return kCancelledOrExpired;
            }
            if (answer.kind == PasswordAnswer::Kind::Blank) {
                Show(kBlankPassword, ui::Icon::None, promptOwner);
                continue;
            }
            // The previous password is wiped before it is replaced, and the dialog's copy is wiped
            // right after.
            Wipe(run.lastPassword);
            run.lastPassword = answer.password;
            Wipe(answer.password);
            result = run.engine().decryptFile(encryptedPath.c_str(), outputPath.c_str(), run.lastPassword.c_str());
            // A wrong password asks again with the same prompt, and success keeps the password in
            // both lists. Any other answer leaves for the outer loop, which checks it afresh, so
            // PasswordRequired rebuilds the prompt and asks again.
            if (result == kEngineWrongPassword) {
                Show(kIncorrectPassword, ui::Icon::None, promptOwner);
                continue;
            }
            if (result == kEngineOk) {
                run.messagePasswords.add(run.lastPassword);
                run.state.addinPasswords.add(run.lastPassword);
            }
            break;
        }
    }
}

}  // namespace selvane::mailreceive
