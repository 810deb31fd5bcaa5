// The contact-information mail and the invitation mail, handed to the default
// mail client's compose dialog through Simple MAPI loaded at run time.
#pragma once

#include <string>
#include <vector>

namespace selvane::mailsend {

// The user's own details, as the Send Contact Information command collected them.
struct ContactDetails {
    std::string firstName;
    std::string lastName;
    std::string email;
    std::string location;
};

// Where the mails' outside pieces come from. Empty fields take the defaults:
// the invitation template beside libSelvane_API.so and the Simple MAPI
// library the platform layer names (SELVANE_MAPI_LIBRARY, else libmapi32.so).
struct MailSources {
    std::string templateFolder;  // with or without a trailing "/"
    std::string mapiLibrary;
};

// One invitation holds at most this many recipients; more are sent as further
// invitations of this size.
inline constexpr std::size_t kMaxInvitationRecipients = 50;

inline constexpr const char* kInvitationTemplateName = "SendTobrinEmail.txt";
inline constexpr const char* kInvitationSubject = "Information regarding the exchange of Encrypted Emails / Files";
inline constexpr const char* kDownloadPage = "https://www.selvane.example/ASP/TobrinDownload.aspx";

// Writes the contact file (the user's address-book line, named
// <first><last><location>Contact.qrnc) in a private folder under the
// temporary folder, composes the mail with it attached and no recipients, and
// deletes the file once the client returned. A file that cannot be written
// ends the command silently; a missing Simple MAPI sends nothing.
void SendContactInformation(const ContactDetails& details, const MailSources& sources = {});

// Composes the invitation; with recipients (each "SMTP:" + address, To) when
// given. The caller sets the pending compose marker to -1 first.
void SendTobrinInvitation(const std::vector<std::string>& recipients, const MailSources& sources = {});

// The built-in invitation text: form A for the Send Tobrin command (no
// recipients), form B for unresolved recipients.
enum class InvitationForm { Command, Unresolved };
std::string BuiltInInvitationText(InvitationForm form);

// The invitation body: the template file's content when it can be read,
// else the built-in text of the form.
std::string InvitationBody(InvitationForm form, const std::string& templatePath);

// The folder of the loaded libSelvane_API.so, ending in "/"; "" when unknown.
std::string SdkLibraryFolder();

}  // namespace selvane::mailsend
