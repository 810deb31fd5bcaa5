// The invitation mail.
#include <cstdio>
#include <string>
#include <vector>

#include "selvane/mailward/mails.h"
#include "selvane/platform/module_path.h"
#include "selvane/platform/temp_files.h"
#include "simple_mapi_mail.h"

namespace selvane::mailsend {

// The form chooses step 3. Command explains both the Outlook and the non-Outlook way, and any
// other form gives a single paragraph. kDownloadPage is inserted into step 1.
std::string BuiltInInvitationText(InvitationForm form) {
    std::string text;
    text += "Hi,\n\n";
    text += "I am using a new software program, Selvane, that encrypts emails and files so ";
    text += "I can send you sensitive and confidential information via email.  Selvane is ";
    text += "developed by Quorrin, Inc.\n\n";
    text += "To open encrypted emails and attachments, you will need to do the following:\n\n";
    text += "1) Download Tobrin, a small program to decrypt the emails and files that I send. ";
    text += std::string("To do this, goto ") + kDownloadPage + ".  Click on ";
    text += "the CLICK HERE link to start the download.\n\n";
    text += "2) Install Tobrin - Once you have clicked on the download link, you can either ";
    text += "click 'Open' to directly run the install, or you can save the TobrinSetup.exe ";
    text += "to your computer (If saving to your computer, you will need to go to where the ";
    text += "TobrinSetup.exe has been saved and double-click on it to begin the installation ";
    text += "process).\n\n";
    if (form == InvitationForm::Command) {
        text += "3) After installation, there will be new icons within your Outlook toolbar ";
        text += "and an Tobrin icon will appear on your desktop.  To encrypt emails or files ";
        text += "for you, I must receive your contact information.  To send your contact ";
        text += "information, please do the following: \n\n";
        text += "OUTLOOK USERS:\n";
        text += "If you use Outlook for email, click the 'Send Contact Info' on your Outlook ";
        text += "toolbar.  Fill out the form and send to my email address.";
        text += "\n\nNON-OUTLOOK USERS:";
        text += "If you do not use Outlook, click the Tobrin icon on the desktop.  Fill out ";
        text += "the form and enter my email address as the To: address on the web form.";
        text += "Next, click 'Submit' to send your information.\n\n";
    } else {
        text += "3) After installation, an Tobrin icon will appear on your desktop. To send your contact information, ";
        text += "click on the 'Send Contact Information' icon on your Outlook toolbar, or double-click on the Tobrin "
                "icon on ";
        text += "your desktop.  This will bring up a dialog box that you will fill out, and once finished,select 'OK'.  ";
        text += "This will bring up a Web-based form that will be filled out. Please enter my email address ";
        text += "as the To: address, and click 'Submit' to send your contact information to me.\n\n";
    }
    text += "At this point, I will be able to send you encrypted emails and attachments. Attachments will have an ";
    text += "extension of .qrn.  To view an encrypted email or attachment, click the 'Decrypt' icon from Outlook, or ";
    text += "double-click the attachments.\n\n";
    text += "Note that Selvane includes Tobrin - do not install Tobrin if you have already installed Selvane.\n\n";
    text += "I am looking forward to receiving your contact information so that we can begin exchanging confidential ";
    text += "information securely.\n\n";
    text += "Thanks!";
    return text;
}

std::string InvitationBody(InvitationForm form, const std::string& templatePath) {
    std::FILE* file = std::fopen(templatePath.c_str(), "r");
    // Without a readable template, the built-in text for the form is used.
    if (file == nullptr) return BuiltInInvitationText(form);
    // Lines are copied as read, line breaks included, to the end of the file.
    std::string body;
    // A line longer than 511 characters arrives in several reads, and each piece is appended
    // unchanged, so the line is rebuilt whole.
    char line[512];
    while (std::fgets(line, sizeof line, file) != nullptr && line[0] != '\0') body += line;
    std::fclose(file);
    // A template that exists but is empty yields an empty body.
    return body;
}

// Returns the folder of the loaded libSelvane_API.so with its trailing '/';
// "/opt/s/lib/libSelvane_API.so" gives "/opt/s/lib/". The result is empty when the library is not
// loaded or its path has no slash.
std::string SdkLibraryFolder() {
    const std::optional<std::string> path = platform::LoadedModulePath("libSelvane_API.so");
    if (!path) return {};
    const std::size_t slash = path->find_last_of('/');
    return slash == std::string::npos ? std::string() : path->substr(0, slash + 1);
}

void SendTobrinInvitation(const std::vector<std::string>& recipients, const MailSources& sources) {
    // A template folder set in the sources takes precedence over the library's folder.
    const std::string folder = sources.templateFolder.empty() ? SdkLibraryFolder() : sources.templateFolder;
    // No recipients selects the Command form; addressed invitations use the Unresolved form.
    const InvitationForm form = recipients.empty() ? InvitationForm::Command : InvitationForm::Unresolved;
    std::string body = InvitationBody(form, platform::JoinPath(folder, kInvitationTemplateName));
    std::string subject = kInvitationSubject;

    namespace mapi = platform::mapi;
    std::size_t next = 0;
    // Because this is a do-while, one mail without recipients is still sent when the list is
    // empty.
    do {
        // Each recipient carries texts of its own.
        const std::size_t end = std::min(recipients.size(), next + kMaxInvitationRecipients);
        std::vector<std::string> names(recipients.begin() + static_cast<std::ptrdiff_t>(next),
                                       recipients.begin() + static_cast<std::ptrdiff_t>(end));
        std::vector<std::string> addresses;
        // Each address is the name prefixed with "SMTP:".
        for (const std::string& name : names) addresses.push_back("SMTP:" + name);
        std::vector<mapi::MapiRecipDesc> descriptors;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The descriptors point into names and addresses, which both stay alive until this
            // batch is sent.
            descriptors.push_back({0, mapi::MAPI_TO, names[i].data(), addresses[i].data(), 0, nullptr});
        }
        mapi::MapiMessage message{};
        message.lpszSubject = subject.data();
        message.lpszNoteText = body.data();
        message.nRecipCount = static_cast<mapi::ULONG>(descriptors.size());
        message.lpRecips = descriptors.empty() ? nullptr : descriptors.data();
        // A failed send ends the loop, so the later batches are not sent.
        if (!SendThroughSimpleMapi(message, sources.mapiLibrary)) return;
        next = end;
    } while (next < recipients.size());
}

}  // namespace selvane::mailsend
