// The contact-information mail.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "Selvane_API.h"
#include "selvane/mailward/mails.h"
#include "selvane/platform/temp_files.h"
#include "simple_mapi_mail.h"
#include "text_rules.h"

namespace selvane::mailsend {

namespace {

// A private folder under the temporary folder, so the contact file can keep
// its meaningful name without reusing anything another user planted.
std::string MakePrivateFolder() {
    // mkdtemp fills in the six X characters in place and creates the folder with mode 0700, so the
    // result is a fresh folder that no other user made.
    std::string pattern = platform::JoinPath(platform::TemporaryFolder(), "selvane-contact-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

std::string HostIdText() {
    char text[16];
    std::snprintf(text, sizeof text, "%x", GetHostID(nullptr));
    return text;
}

}  // namespace

void SendContactInformation(const ContactDetails& details, const MailSources& sources) {
    // One comma-separated line holds first name, last name, address, the host ID in lower-case
    // hexadecimal, and location.
    const std::string line = details.firstName + "," + details.lastName + "," + details.email + "," + HostIdText() +
                             "," + details.location;
    // The attachment name joins the three name parts with the suffix: Ann, Lee and Oslo give
    // AnnLeeOsloContact.qrnc before BaseName is applied.
    const std::string fileName = BaseName(details.firstName + details.lastName + details.location + "Contact.qrnc");
    const std::string folder = MakePrivateFolder();
    if (folder.empty()) return;
    const std::string path = platform::JoinPath(folder, fileName);
    {
        std::optional<platform::ExclusiveFile> file = platform::CreateExclusiveFile(path);
        // On a failed create or write, the partial file and the folder are removed and no mail is
        // sent.
        if (!file || !WriteAll(file->fd.Get(), line)) {
            ::unlink(path.c_str());
            ::rmdir(folder.c_str());
            return;
        }
    }

    std::string subject = details.firstName + " " + details.lastName + "'s Information";
    std::string note = "Please find attached " + details.firstName + " " + details.lastName +
                       "'s contact information." +
                       " Please update your Selvane Address Book by double-clicking on the attachment.";
    std::string pathText = path;
    std::string shownName;
    // Simple MAPI takes non-const char pointers, so the path and an empty shown name come from
    // local strings that live until the send returns.
    platform::mapi::MapiFileDesc file{0, 0, platform::mapi::kNoPosition, pathText.data(), shownName.data(), nullptr};
    platform::mapi::MapiMessage message{};
    message.lpszSubject = subject.data();
    message.lpszNoteText = note.data();
    message.nFileCount = 1;
    message.lpFiles = &file;
    // The file and folder are removed once this call returns, whatever it reported, so the contact
    // file exists only for the send.
    SendThroughSimpleMapi(message, sources.mapiLibrary);

    ::unlink(path.c_str());
    ::rmdir(folder.c_str());
}

}  // namespace selvane::mailsend
