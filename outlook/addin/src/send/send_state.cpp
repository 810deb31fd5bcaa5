#include "send/send_state.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace selvane::mailward {

namespace {

bool RemoveFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return !error && !std::filesystem::exists(folder, error);
}

}  // namespace

void FreeContactInfo(AddressBook::ContactInfo* contact) {
    if (contact == nullptr) return;
    std::free(contact->firstName);
    std::free(contact->lastName);
    std::free(contact->email);
    std::free(contact->computerId);
    std::free(contact->location);
    delete contact;
}

void ReleaseSendState(SendState& state) {
    if (!state.previousWorkingFolder.empty()) {
        // Nothing more can be done when the old folder is gone.
        [[maybe_unused]] const int ignored = ::chdir(state.previousWorkingFolder.c_str());
        state.previousWorkingFolder.clear();
    }
    if (!state.workingFolder.empty()) {
        if (!RemoveFolder(state.workingFolder)) RemoveFolder(state.workingFolder);
        state.workingFolder.clear();
    }
    state.bodyFileName.clear();
    state.encryptedBodyFileName.clear();
    // The sender entry may also sit in the encryption list; free it once.
    for (AddressBook::ContactInfo* contact : state.encryptionList) {
        if (contact != state.senderEntry) FreeContactInfo(contact);
    }
    state.encryptionList.clear();
    FreeContactInfo(state.senderEntry);
    state.senderEntry = nullptr;
    state.unresolvedAddresses.clear();
    state.unresolvedListAddresses.clear();
    state.resolvedAddresses.clear();
    state.resolvedListAddresses.clear();
}

}  // namespace selvane::mailward
