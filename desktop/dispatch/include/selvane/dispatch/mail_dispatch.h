// Mail dispatch: the job's containers and the recipients' addresses handed to
// the default mail client through Simple MAPI, or to the built-in SMTP send
// dialog when the client is missing or fails.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "selvane/addressbook/contact_record.h"
#include "selvane/addressbook/store.h"
#include "selvane/dispatch/container_list.h"
#include "selvane/job/job_settings.h"
#include "selvane/platform/mapi_loader.h"
#include "selvane/ui/ui.h"

namespace selvane::dispatch {

inline constexpr std::size_t kMaxRecipients = 100;

// Shows the SMTP send dialog with the To text and attachment text preset.
using SmtpDialogRunner = std::function<int(const std::string& toText, const std::string& attachText, ui::Window* owner)>;
SmtpDialogRunner DefaultSmtpDialogRunner();

// What a dispatch needs from the job window.
struct DispatchRequest {
    addressbook::AddressBookStore* store = nullptr;
    std::vector<addressbook::ContactRecord> recipientRows;  // the Recipients list, top to bottom
    job::JobSettings settings;                              // inputs, sub-folders, output folder
    ui::Window* owner = nullptr;
    // The containers as listed before the run; without them they are listed
    // at dispatch. A folder scanned after a run that deleted its originals
    // holds no file left to name a container for.
    std::optional<ContainerList> containers;
};

class MailDispatch {
public:
    explicit MailDispatch(SmtpDialogRunner smtpDialog = DefaultSmtpDialogRunner());

    // Loads the Simple MAPI library; a non-zero result (2 missing library, 4
    // missing entry point) is shown as "Error initializing MAPI".
    int LoadMapi(ui::Window* owner = nullptr, const std::string& library = platform::mapi::DefaultMapiLibrary());
    void UnloadMapi();
    // True while the library is loaded, even with an entry point missing.
    bool HasMapiLibrary() const { return library_.IsLoaded(); }

    // Through the default mail client; offers the SMTP dialog when it fails.
    void SendWithDefaultClient(const DispatchRequest& request);
    // Through the built-in SMTP send dialog.
    void SendWithSmtpDialog(const DispatchRequest& request);
    // The client when its library is loaded, the SMTP dialog otherwise.
    void Send(const DispatchRequest& request);

private:
    // The Simple MAPI conversation; returns false when the fallback is due.
    bool sendThroughClient(const std::vector<std::string>& addresses, const std::vector<std::string>& containers);

    platform::mapi::SimpleMapiLibrary library_;
    SmtpDialogRunner smtpDialog_;
};

// The recipients' e-mail addresses: the rows matched against the address book in order.
std::vector<std::string> RecipientAddresses(addressbook::AddressBookStore& store,
                                            const std::vector<addressbook::ContactRecord>& rows);
// The container list for a dispatch, with the warning when it was cut short.
std::vector<std::string> ContainersToAttach(const job::JobSettings& settings, ui::Window* owner);
std::vector<std::string> ContainersToAttach(const DispatchRequest& request);
// Texts joined by a separator without blanks.
std::string JoinTexts(const std::vector<std::string>& texts, char separator);

}  // namespace selvane::dispatch
