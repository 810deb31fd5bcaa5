// A compose window of the in-memory Outlook whose extension forwards its
// message events to the sending side, with a scratch TMP, an address book of
// our own and the headless user interface.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "selvane/mailward/encrypt_on_send.h"
#include "selvane/mailward/recipients.h"
#include "selvane/outlook/host/host.h"
#include "selvane/platform/testing/scratch_folder.h"
#include "selvane/ui/headless.h"

namespace selvane::mailsend::testing {

using outlook::host::Bytes;
using outlook::host::MessageData;

// What the test extension object forwards with.
struct TestAddin {
    SendState state;
    SendSettings settings;
    int pendingComposeMarker = 0;
};
// The state of the extension object of the compose window (one at a time).
TestAddin& CurrentAddin();
LPEXCHEXT TestEntryPoint();

struct Contact {
    std::string first, last, email, id, location;
};

class SendFixture : public ::testing::Test {
protected:
    SendFixture();
    ~SendFixture() override;

    void writeAddressBook(const std::vector<Contact>& contacts);
    // A compose window; options default to Encrypt on, bound to computers.
    outlook::host::Window& compose();
    MessageData& message() { return *window_->message(); }
    outlook::host::SendResult send() { return host_.send(*window_); }

    // Files and folders left in the scratch TMP.
    std::vector<std::string> leftInTmp() const;

    // The document inside a container, opened as the computer with this ID
    // (and password); nothing when it does not open.
    static std::optional<std::string> openAs(const Bytes& container, const std::string& hostId,
                                             const std::string& password = {});
    // Opens for each of `ids` and for nobody else among `others`.
    void expectOpensOnlyFor(const Bytes& container, const std::vector<std::string>& ids,
                            const std::string& password = {}) const;
    static std::string senderId();

    // The attachment whose short file name is `name`, or null.
    static std::shared_ptr<outlook::host::AttachmentData> attachmentNamed(const MessageData& message,
                                                                          const std::string& name);
    static Bytes bytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

    ui::ScopedHeadlessUi ui_;
    platform::testing::ScratchFolder scratch_;
    platform::testing::ScratchFolder tmp_;
    std::unique_ptr<platform::testing::ScopedEnv> tmpEnv_;
    std::string addressBook_;
    outlook::host::OutlookHost host_;
    outlook::host::Window* window_ = nullptr;
};

// Contacts most tests use: ann@example.com has one contact, bob@example.com one.
inline const Contact kAnn{"Ann", "Archer", "ann@example.com", "a1a1a1", "Office"};
inline const Contact kBob{"Bob", "Baker", "bob@example.com", "b2b2b2", "Home"};
inline const std::string kStranger = "c3c3c3";  // a computer nobody sent to

}  // namespace selvane::mailsend::testing
