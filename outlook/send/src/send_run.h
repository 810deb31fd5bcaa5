// One run of the encryption on send: what its steps share.
#pragma once

#include <string>

#include "selvane/mailward/encrypt_on_send.h"
#include "selvane/mailward/recipients.h"

namespace selvane::mailsend {

struct SendRun {
    IExchExtCallback* callback = nullptr;
    SendState& state;
    const SendSettings& settings;
    ui::Window* owner = nullptr;
    HWND ownerHandle = nullptr;
    std::string password;
    int days = -1;
    Resolution resolution;  // its resolved contacts are the encryption list

    const std::vector<AddressBook::ContactInfo*>& encryptionList() const {
        return resolution.resolvedContacts.records();
    }
    bool bound() const { return settings.options.boundToComputers == 1; }
};

// Builds the encryption list from the message's recipients: true to go on,
// false when the send is abandoned (the messages were shown).
bool BuildEncryptionList(SendRun& run, IMessage* message);

// The record for this computer that lets the sender open his own message.
ContactPtr MakeSenderEntry();

// Encrypts a file into `encryptedPath` for the encryption list (when bound to
// computers) and/or the password; the engine's result code.
int EncryptFileForRun(const SendRun& run, const std::string& path, const std::string& encryptedPath);

// Encrypting a message: level 1 is the message being sent.
bool EncryptMessage(SendRun& run, IMessage* message, int level);

enum class PassResult { Success, Kept, Failure };
PassResult ProcessAttachments(SendRun& run, IMessage* message, int level);
bool EncryptOleObject(SendRun& run, IAttach* attachment);
// The body: false after its numbered message.
bool EncryptBody(SendRun& run, IMessage* message, int level);

}  // namespace selvane::mailsend
