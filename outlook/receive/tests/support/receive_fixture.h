// The in-memory Outlook with an extension whose read, delivery and send
// events go to the receiving and sending sides, a scratch TMP, the headless
// user interface and a scripted password dialog.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "selvane/mailward/decrypt.h"
#include "selvane/mailward/encrypt_on_send.h"
#include "selvane/outlook/host/host.h"
#include "selvane/platform/testing/scratch_folder.h"
#include "selvane/ui/headless.h"

namespace selvane::mailreceive::testing {

using outlook::host::Bytes;
using outlook::host::MessageData;

// A container of `document` for the given Computer IDs and/or password.
Bytes Encrypt(const std::string& document, const std::vector<std::string>& ids, const std::string& password = {},
              const std::string& extension = {});
std::string ThisComputer();
inline const std::string kOtherComputer = "c3c3c3";
inline Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }
inline std::string ToText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// One showing of the password dialog as the test saw it.
struct PromptSeen {
    std::string prompt;
    bool owned = false;
};

class ReceiveFixture : public ::testing::Test {
    friend struct FixtureAccess;

protected:
    ReceiveFixture();
    ~ReceiveFixture() override;

    // A message in the folder laid out as the sending side leaves it: the
    // notice as body and the body container as "MessageB.qrn" /
    // "MessageBody<ext>.qrn".
    std::shared_ptr<MessageData> encryptedMessage(const std::string& body, const std::string& extension = ".txt",
                                                  const std::vector<std::string>& ids = {ThisComputer()},
                                                  const std::string& password = {},
                                                  const std::string& folder = outlook::host::kInbox);
    // The notice as body and the body container as "MessageB.qrn" /
    // "MessageBody<ext>.qrn", as the sending side leaves a message.
    static void addEncryptedBody(MessageData& message, const std::string& body, const std::string& extension = ".txt",
                                 const std::vector<std::string>& ids = {ThisComputer()},
                                 const std::string& password = {});
    // A ".qrn" document attachment holding `document`.
    static void addEncryptedDocument(MessageData& message, const std::string& name, const std::string& document,
                                     const std::vector<std::string>& ids = {ThisComputer()},
                                     const std::string& password = {});

    // The Decrypt command with the messages selected in the main window (the
    // decrypting flag set around it, as the add-in does).
    void decryptCommand(const std::vector<std::shared_ptr<MessageData>>& selection);

    // Password dialog answers, in order; each showing takes one.
    void answerPasswords(std::vector<PasswordAnswer> answers);
    static PasswordAnswer Ok(const std::string& password) { return {PasswordAnswer::Kind::Ok, password}; }
    static PasswordAnswer Blank() { return {PasswordAnswer::Kind::Blank, {}}; }
    static PasswordAnswer Cancel() { return {PasswordAnswer::Kind::Cancel, {}}; }

    // The texts of the message boxes shown so far.
    std::vector<std::string> boxTexts();
    // Files and folders left under the scratch TMP.
    std::vector<std::string> leftInTmp() const;
    // Attachments' short names, in attachment order.
    static std::vector<std::string> attachmentNames(const MessageData& message);
    static std::shared_ptr<outlook::host::AttachmentData> attachmentNamed(const MessageData& message,
                                                                         const std::string& name);

    ui::ScopedHeadlessUi ui_;
    platform::testing::ScratchFolder tmp_;
    platform::testing::ScratchFolder scratch_;
    std::unique_ptr<platform::testing::ScopedEnv> tmpEnv_;
    ReceiveState state_;
    ReceiveSettings settings_;
    std::deque<PasswordAnswer> answers_;
    std::vector<PromptSeen> prompts_;
    // The sending side's share, for round trips.
    mailsend::SendState sendState_;
    mailsend::SendSettings sendSettings_;
    std::string addressBook_;
    outlook::host::OutlookHost host_;
    outlook::host::Window* main_ = nullptr;
};

}  // namespace selvane::mailreceive::testing
