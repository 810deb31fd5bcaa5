// Decrypting received messages in place: the Decrypt command, automatic
// decryption when a read window opens, the new-mail rule, and the steps
// beneath them. Every failure is shown to the user in a numbered message.
#pragma once

#include <memory>
#include <string>

#include "selvane/mailward/receive_state.h"
#include "selvane/mapi/objects.h"

namespace selvane::mailsend {
class OwnerWindow;
}

namespace selvane::mailreceive {

// Result codes of DecryptMessage and DecryptAttachment.
inline constexpr int kDone = 0;
inline constexpr int kFailed = -1;
inline constexpr int kNotEncrypted = -2;
inline constexpr int kCancelledOrExpired = -3;
inline constexpr int kWriteBackFailed = -4;
inline constexpr int kBodyNotForUs = -5;
inline constexpr int kNotQrn = -6;
inline constexpr int kOpenAttachFailed = -10;
inline constexpr int kDeferred = -120;

// One decryption (a command or a read window): the owner of its messages, the
// message password list, the last password typed and the scratch folder.
class DecryptionRun {
public:
    DecryptionRun(ReceiveState& state, const ReceiveSettings& settings, HWND owner);
    ~DecryptionRun();
    DecryptionRun(const DecryptionRun&) = delete;
    DecryptionRun& operator=(const DecryptionRun&) = delete;

    ReceiveState& state;
    const ReceiveSettings& settings;
    PasswordList messagePasswords;
    std::string lastPassword;
    std::string workingFolder;   // private (0700) folder of a top-level decryption
    std::string subject;         // of the message whose attachment is decrypted
    int counted = 0;             // ".qrn" attachments taken, both passes
    bool bodyDecrypted = false;

    ui::Window* owner() const;
    const EngineCalls& engine() const;

private:
    std::unique_ptr<mailsend::OwnerWindow> owner_;
};

// The Decrypt command on the selected message.
void DecryptSelectedMessage(IExchExtCallback* callback, ReceiveState& state, const ReceiveSettings& settings);

// The read handler: S_FALSE when it did nothing or finished; a failed MAPI
// call's result.
HRESULT OnRead(IExchExtCallback* callback, ReceiveState& state, const ReceiveSettings& settings);

// The delivery handler's part: marks an encrypted message under Outlook 2002,
// then sets the new-mail flag; nothing while a decryption runs.
void OnDelivery(IExchExtCallback* callback, ReceiveState& state, const ReceiveSettings& settings);

// 1 when some attachment by value has a ".qrn"/".QRN" short name and no long
// name or one ending in ".qrn" in any letter case; else 0.
int HasEncryptedAttachment(IMessage* message);

// Decrypts one opened message in place; depth 1 for the message itself.
int DecryptMessage(DecryptionRun& run, IMessage* message, int depth);
// Decrypts one ".qrn" attachment of the message.
int DecryptAttachment(DecryptionRun& run, IMessage* message, int depth, IAttach* attachment, ULONG attachNum);
// Runs the engine with the known passwords and, when needed, the dialog.
int DecryptFileWithPasswords(DecryptionRun& run, const std::string& encryptedPath, const std::string& outputPath,
                             const std::string& name, bool isBody);
// Writes a decrypted body file back into the message; `extension` in capitals.
int RestoreBody(DecryptionRun& run, IMessage* message, const std::string& decryptedPath,
                const std::string& extension, int depth);
// Decrypts the encrypted streams of an OLE object attachment; false after its message.
bool DecryptOleObject(DecryptionRun& run, IAttach* attachment);

}  // namespace selvane::mailreceive
