/*
 * Keeps the receive state's password list and caches, and wipes secrets before releasing them.
 * Supplies the decryption engine calls, which are the SDK functions unless settings.engine points
 * to others. A DecryptionRun ties the state, the settings and an owner window together for one
 * decryption, and wipes its last password when it ends.
 */
#include <cstdlib>

#include "Selvane_API.h"
#include "selvane/mailward/decrypt.h"
#include "selvane/mailward/send_state.h"

namespace selvane::mailreceive {

void Wipe(std::string& text) {
    // Writes through a volatile pointer so the zeroing cannot be dropped as a dead store before
    // clear().
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = '\0';
    text.clear();
}

void PasswordList::add(const std::string& password) {
    for (const std::string& item : items_) {
        // A password already present is not added twice; the list keeps first-added order.
        if (item == password) return;
    }
    items_.push_back(password);
}

void PasswordList::clear() {
    for (std::string& item : items_) Wipe(item);
    items_.clear();
}

void ReceiveState::freeDecryptionCaches() {
    rememberedEntryId.reset();
    cachedDecryptedBody.reset();
    cachedDecryptedText.reset();
    rememberedBody.reset();
    addinPasswords.clear();
}

const EngineCalls& SdkEngine() {
    static const EngineCalls calls{
        [](const char* in, const char* out, const char* password) { return SelvDecryptFile(in, out, password); },
        [](const void* data, int size, void** out, int* outSize, const char* password) {
            return SelvDecryptBLOB(data, size, out, outSize, password, nullptr);
        },
        [](const char* path) {
            char** ids = nullptr;
            int count = 0;
            // Only the result code is returned; the id strings and their array are released here.
            const int result = GetEncryptedDocumentHostIDs(path, ids, count, nullptr);
            for (int i = 0; i < count; ++i) std::free(ids[i]);
            delete[] ids;
            return result;
        },
    };
    return calls;
}

DecryptionRun::DecryptionRun(ReceiveState& receiveState, const ReceiveSettings& receiveSettings, HWND owner)
    : state(receiveState), settings(receiveSettings), owner_(std::make_unique<mailsend::OwnerWindow>(owner)) {}

DecryptionRun::~DecryptionRun() { Wipe(lastPassword); }

ui::Window* DecryptionRun::owner() const { return owner_->get(); }

const EngineCalls& DecryptionRun::engine() const {
    // A non-null settings.engine replaces the SDK calls.
    return settings.engine != nullptr ? *settings.engine : SdkEngine();
}

}  // namespace selvane::mailreceive
