// What all extension objects of the process share. Outlook calls the add-in on
// one thread only, so this is plain data without locks.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "selvane/mailward/own_mail_mark.h"
#include "selvane/mailward/receive_state.h"
#include "selvane/platform/named_semaphore.h"

namespace selvane::mailward {

// What the next compose window was opened for.
inline constexpr int kComposeForNew = 19;
inline constexpr int kComposeForReply = 154;
inline constexpr int kComposeForOwnMail = mailsend::OwnMailMark::kOwnMail;  // a mail the add-in composes itself
inline constexpr int kComposeTaken = mailsend::OwnMailMark::kNone;

struct AddinState {
    int objectCount = 0;
    int outlookMajorVersion = 0;  // 11, 10, 9, 8, or 0 when unknown
    int versionFound = 1;
    int preferenceRead = 1;
    int wordEditor = 0;
    int pendingComposeMarker = kComposeTaken;
    int encryptNextHandOver = 0;
    int optionsSheet = 0;
    int wordWarningShown = 0;
    // The decryption code's caches, passwords and its decrypting and new-mail
    // flags. Behind a pointer because its password list cannot be copied or
    // moved, and the state as a whole is replaced in one go.
    std::unique_ptr<mailreceive::ReceiveState> receive = std::make_unique<mailreceive::ReceiveState>();

    // A load that could not tell Outlook's version keeps this open for the
    // rest of the process, so later windows decline too.
    std::optional<platform::NamedSemaphore> failedLoadSemaphore;
    // Instance-semaphore handles whose objects ended while others lived on:
    // the process still runs, so it still counts as an instance.
    std::vector<platform::NamedSemaphore> keptInstanceSemaphores;
};

AddinState& Addin();

// The process's decryption state (Addin().receive).
mailreceive::ReceiveState& Receiving();

// Word is the e-mail editor, as far as the add-in could tell.
bool WordEditorInForce();

}  // namespace selvane::mailward
