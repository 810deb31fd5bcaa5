// What the extension object of a compose window owns for the sending side and
// hands to it on every call: the options in force for its message, the state
// kept from one send to the next, and the add-in-wide facts the send reads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Selvane_API.h"
#include "selvane/mapi/exchext.h"
#include "selvane/ui/ui.h"

namespace selvane::mailsend {

// The message options record's fields that decide how a message is encrypted.
struct MessageOptions {
    int encrypt = 0;           // the window's Encrypt switch
    int optionsSet = 0;        // per-message options were confirmed
    int boundToComputers = 1;  // encrypt for the recipients' Computer IDs
    int addPassword = 0;       // ask for a password when sending
    int attachments = 1;       // encrypt attachments
    int body = 1;              // encrypt the body
    std::string days = "-1";   // access period in days as decimal text; "-1" is no limit
};

// Kept by a compose window's extension object for its whole life.
struct SendState {
    int submitting = 0;          // 1 from OnSubmit to OnSubmitComplete
    int preEncryptedAsked = 0;   // the pre-encrypted question was answered Continue
    int preEncryptedAnswer = 0;  // its answer (kIdOk for Continue)
    // Scratch folder of the send in progress and the folder to return to; both
    // are empty between sends (a send removes its folder however it ends).
    std::string workingFolder;
    std::string previousWorkingFolder;
    std::string bodyFileName;
    std::string encryptedBodyFileName;
};

// Read by each call; the extension object fills it from its own state and the
// add-in-wide state.
struct SendSettings {
    ULONG context = 0;                  // the context of the object's Install
    MessageOptions options;             // the message options record
    int outlookMajorVersion = 0;        // 11, 10, 9, 8 or 0
    bool wordEditorInForce = false;     // Word is Outlook's e-mail editor
    HWND topWindow = nullptr;           // owner when the callback gives no window
    int* pendingComposeMarker = nullptr;  // set to -1 when an invitation is composed
    // Address book for the look-ups; null is the SDK's default (beside the
    // library), which is what the add-in passes.
    const char* addressBookPath = nullptr;
};

// Owns SDK contact records: frees each record's strings and the record.
struct ContactDeleter {
    void operator()(AddressBook::ContactInfo* contact) const;
};
using ContactPtr = std::unique_ptr<AddressBook::ContactInfo, ContactDeleter>;

// A list of owned contact records that also offers the raw vector the SDK's
// encryption entry points take.
class ContactList {
public:
    void add(ContactPtr contact);
    std::size_t size() const { return owned_.size(); }
    bool empty() const { return owned_.empty(); }
    const std::vector<AddressBook::ContactInfo*>& records() const { return raw_; }
    void clear();

private:
    std::vector<ContactPtr> owned_;
    std::vector<AddressBook::ContactInfo*> raw_;
};

// A copy of a contact record in the SDK's allocation style.
ContactPtr CopyContact(const AddressBook::ContactInfo& contact);

// Stands for an Outlook window as the owner of message boxes and dialogs: its
// caption is the window's caption. Empty (get() is null) for a null window.
class OwnerWindow {
public:
    explicit OwnerWindow(HWND window);
    ~OwnerWindow();
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;
    ui::Window* get() const;
    HWND handle() const { return handle_; }

private:
    struct Impl;
    HWND handle_ = nullptr;
    std::unique_ptr<Impl> impl_;
};

}  // namespace selvane::mailsend
