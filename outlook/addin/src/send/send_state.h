// What a compose window's object keeps while it encrypts a message on send:
// the scratch folder, file names, the pre-encrypted question and the lists of
// recipients and contacts. The send and recipient code fills it; the object
// releases it when it ends.
#pragma once

#include <string>
#include <vector>

#include "Selvane_API.h"

namespace selvane::mailward {

struct SendState {
    int preEncryptedAsked = 0;
    int preEncryptedAnswer = 0;
    std::string workingFolder;          // scratch folder of this object, "" when none
    std::string previousWorkingFolder;  // the current folder to go back to, "" when none
    std::string bodyFileName;
    std::string encryptedBodyFileName;
    // Contacts the message is encrypted for, owned here (SDK records).
    std::vector<AddressBook::ContactInfo*> encryptionList;
    AddressBook::ContactInfo* senderEntry = nullptr;  // owned here when set
    std::vector<std::string> unresolvedAddresses;
    std::vector<std::string> unresolvedListAddresses;
    std::vector<std::string> resolvedAddresses;
    std::vector<std::string> resolvedListAddresses;
};

// Frees an SDK contact record (its strings, then the record).
void FreeContactInfo(AddressBook::ContactInfo* contact);

// Goes back to the previous folder, removes the scratch folder (trying twice),
// and frees names and lists.
void ReleaseSendState(SendState& state);

}  // namespace selvane::mailward
