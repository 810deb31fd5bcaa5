// What the receiving side of the add-in keeps between calls and what the
// extension object hands it on every call.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "selvane/mapi/exchext.h"
#include "selvane/ui/ui.h"

namespace selvane::mailreceive {

// Overwrites a text's characters before it is released (passwords).
void Wipe(std::string& text);

// Passwords that opened files; wiped when emptied or destroyed.
class PasswordList {
public:
    PasswordList() = default;
    PasswordList(const PasswordList&) = delete;
    PasswordList& operator=(const PasswordList&) = delete;
    ~PasswordList() { clear(); }

    const std::vector<std::string>& items() const { return items_; }
    bool empty() const { return items_.empty(); }
    // A password already in the list is not added twice (order of trial unchanged).
    void add(const std::string& password);
    void clear();

private:
    std::vector<std::string> items_;
};

// Process-wide state of the decryption code. The add-in keeps exactly one for
// the process; `decrypting` and `newMail` are the add-in-wide flags of the same
// names (the add-in either uses these fields as its flags or copies them in
// before and out after each call).
struct ReceiveState {
    int decrypting = 0;  // 1 while the Decrypt command runs
    int newMail = 0;     // set by OnDelivery, consumed by OnRead
    int handled = 0;     // the message now open was dealt with
    PasswordList addinPasswords;
    std::optional<std::vector<BYTE>> rememberedEntryId;
    std::optional<std::string> cachedDecryptedBody;
    std::optional<std::string> cachedDecryptedText;
    std::optional<std::string> rememberedBody;
    int bodyChanged = 0;
    ULONG messageFlags = 0;
    int highlightStatus = 0;
    int restoreHighlight = 0;

    // On exit (and when the main window closes): every cache.
    void freeDecryptionCaches();
    // When a read window closes: the decrypted body of its message.
    void freeCachedDecryptedBody() { cachedDecryptedBody.reset(); }
};

// What the password dialog gave back.
struct PasswordAnswer {
    enum class Kind { Ok, Blank, Cancel };
    Kind kind = Kind::Cancel;
    std::string password;  // the trimmed entry after Ok
};
// Shows the decryption password dialog with `prompt` as its prompt line.
using PasswordPrompt = std::function<PasswordAnswer(ui::Window* owner, const std::string& prompt)>;

// The SDK entry points the decryption uses; the defaults call the SDK. Tests
// replace one to reach engine answers they cannot produce (an expired period).
struct EngineCalls {
    std::function<int(const char* in, const char* out, const char* password)> decryptFile;
    std::function<int(const void* data, int size, void** out, int* outSize, const char* password)> decryptBlob;
    std::function<int(const char* path)> listHostIds;  // the result code only
};
const EngineCalls& SdkEngine();

// Read by every call; the extension object fills it from its own state and
// the add-in-wide state.
struct ReceiveSettings {
    ULONG context = 0;              // the extension object's context (OnRead acts only in 7)
    int outlookMajorVersion = 0;    // 11, 10, 9, 8 or 0
    int defaultDecrypt = 1;         // DefaultDecrypt of the object's defaults record
    HWND topWindow = nullptr;       // owner when the callback gives no window
    PasswordPrompt askPassword;     // the "Selvane - Password Protected Email" dialog
    const EngineCalls* engine = nullptr;  // null: the SDK
    std::chrono::milliseconds readMarkDelay{500};  // wait before marking a changed message read
};

}  // namespace selvane::mailreceive
