// CUnresolvedContacts: its list, its buttons and what each button does.
#include <gmock/gmock.h>

#include "selvane/mapi/com_ptr.h"
#include "selvane/outlook/host/environment.h"
#include "selvane/outlook/host/objects.h"
#include "selvane/platform/testing/call_record.h"
#include "send_fixture.h"

namespace selvane::mailsend::testing {
namespace {

using ::testing::ElementsAre;
using C = CUnresolvedContacts;

// Each test gets a draft in the Drafts folder holding Ann and Carol as To recipients, wrapped in
// an IMessage that the dialog works on. Simple MAPI is loaded from the recording library. record_
// and recordEnv_ are members, so they are set before this body runs, and every invitation call
// lands in record_.
class Unresolved : public SendFixture {
protected:
    Unresolved() {
        draft_ = host_.mailbox().store.createMessage(*host_.mailbox().store.folder(outlook::host::kDrafts));
        draft_->addRecipient(MAPI_TO, "Ann", kAnn.email);
        // Carol's row ID is the one row the dialog is handed, and the removal cases check that
        // this row goes while Ann's stays.
        carol_ = draft_->addRecipient(MAPI_TO, "Carol C", "carol@example.com").rowId;
        message_ = mapi::ComPtr<IMessage>(outlook::host::newMessageObject(host_.sharedMailbox(), draft_));
        outlook::host::useSimpleMapiLibrary(SELVANE_MAPI_RECORDING_LIBRARY);
    }
    // Carol unresolved directly (twice, as To and Cc), Dave and Carol as list members.
    std::unique_ptr<C> dialog(int resolvedCount, int version = 11, int wordEditor = 0) {
        // Carol comes twice among the direct addresses and again among the list members, so the
        // tests can check that duplicates collapse. The trailing null is passed as it stands.
        auto d = std::make_unique<C>(message_.get(), std::vector<ULONG>{carol_},
                                     std::vector<std::string>{"carol@example.com", "carol@example.com"},
                                     std::vector<std::string>{"Carol C", "Carol C"}, resolvedCount,
                                     std::vector<std::string>{"dave@example.com", "carol@example.com"},
                                     std::vector<std::string>{"Dave D", "Carol"}, version, wordEditor, nullptr);
        // The dialog gets a pointer to marker_, so the tests can see whether it clears the mark.
        d->setPendingComposeMarker(&marker_);
        return d;
    }
    // Gathers every "recipient.address" value of every recorded call, in record order; a value
    // without content becomes an empty string.
    std::vector<std::string> invited() const {
        std::vector<std::string> addresses;
        for (const auto& call : platform::testing::ReadCallRecords(record_)) {
            for (const auto& value : call.Values("recipient.address")) addresses.push_back(value.value_or(""));
        }
        return addresses;
    }

    std::shared_ptr<MessageData> draft_;
    ULONG carol_ = 0;
    mapi::ComPtr<IMessage> message_;
    // Starts nonzero so that a reset to 0 shows.
    int marker_ = 19;
    std::string record_ = scratch_.File("mapi.record");
    platform::testing::ScopedEnv recordEnv_{"SELVANE_MAPI_RECORD", record_};
};

// The five entries (Carol twice directly, Dave and Carol as list members) collapse to two rows.
// The last new address, Dave, is on top. Carol's row keeps the name given with her direct address,
// "Carol C", not the list's "Carol".
TEST_F(Unresolved, ListsEachAddressOnceTheLastOnTop) {
    auto d = dialog(2);
    ui_->inDialog("Selvane - Unresolved Contacts", [](ui::DialogDriver& driver) {
        ui::Window& w = driver.window();
        ASSERT_EQ(w.rowCount(C::kList), 2);
        EXPECT_EQ(w.cellText(C::kList, 0, 0), "dave@example.com");
        EXPECT_EQ(w.cellText(C::kList, 0, 1), "Dave D");
        EXPECT_EQ(w.cellText(C::kList, 1, 0), "carol@example.com");
        EXPECT_EQ(w.cellText(C::kList, 1, 1), "Carol C");
        driver.click(C::kCancel);
    });
    // Cancel answers kIdCancel, leaves continueFlag at 0 and removes nobody, so both recipients
    // remain.
    EXPECT_EQ(d->DoModal(), ui::kIdCancel);
    EXPECT_EQ(d->continueFlag(), 0);
    EXPECT_EQ(draft_->recipients.size(), 2u);
}

// The rows of the button table: which buttons show for each resolved count
// and editor, and the notes that change with them.
TEST_F(Unresolved, ButtonsByResolvedCountAndEditor) {
    // One row of the table: the buttons expected visible, whether the question text is empty and
    // whether the invite note mentions the explorer window.
    struct Case {
        int resolved, version, word;
        std::vector<int> shown;
        bool questionEmpty, wordNote;
    };
    // With one resolved address, version 9 with the Word editor gets the Yes/No pair and the note,
    // while version 10 with Word behaves like 11. With none resolved, the question is empty.
    const std::vector<Case> cases = {
        {1, 11, 0, {C::kYesAndSend, C::kYesNoSend, C::kCancel}, false, false},
        {1, 9, 1, {C::kYes, C::kNo}, false, true},
        {1, 10, 1, {C::kYesAndSend, C::kYesNoSend, C::kCancel}, false, false},
        {0, 11, 0, {C::kSendTobrin, C::kSecondCancel}, true, false},
        {0, 9, 1, {C::kOk}, true, true},
    };
    // Visibility is checked for all eight buttons, so a button shown where it should not be fails
    // as well as one missing.
    const std::vector<int> all = {C::kYesAndSend, C::kYesNoSend, C::kCancel, C::kSendTobrin,
                                  C::kSecondCancel, C::kYes, C::kNo, C::kOk};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.resolved << "/" << c.version << "/" << c.word);
        auto d = dialog(c.resolved, c.version, c.word);
        ui_->inDialog("Selvane - Unresolved Contacts", [&](ui::DialogDriver& driver) {
            ui::Window& w = driver.window();
            for (int button : all) {
                const bool expected = std::find(c.shown.begin(), c.shown.end(), button) != c.shown.end();
                EXPECT_EQ(w.isVisible(button), expected) << button;
            }
            EXPECT_EQ(w.text(C::kQuestion).empty(), c.questionEmpty);
            EXPECT_EQ(w.text(C::kInviteNote).find("explorer window") != std::string::npos, c.wordNote);
            // The close box ends the dialog without a button's action, so the result of DoModal is
            // not checked.
            driver.pressCloseBox();
        });
        d->DoModal();
    }
}

TEST_F(Unresolved, ButtonActions) {
    struct Case {
        int button;
        int resolved;
        int result, continueFlag;
        bool removed, invited;
    };
    // Only the two "Yes" buttons remove Carol and go on sending (continueFlag 1). The two send
    // buttons invite; both cancels do nothing.
    const std::vector<Case> cases = {
        {C::kYesAndSend, 1, ui::kIdOk, 1, true, true},
        {C::kYesNoSend, 1, ui::kIdOk, 1, true, false},
        {C::kSendTobrin, 0, ui::kIdOk, 0, false, true},
        {C::kSecondCancel, 0, ui::kIdCancel, 0, false, false},
        {C::kCancel, 1, ui::kIdCancel, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Each case starts from a fresh draft, an empty record and marker 19, because an earlier
        // case may have removed Carol, recorded an invitation or cleared the mark.
        draft_->recipients.clear();
        draft_->addRecipient(MAPI_TO, "Ann", kAnn.email);
        carol_ = draft_->addRecipient(MAPI_TO, "Carol C", "carol@example.com").rowId;
        std::remove(record_.c_str());
        marker_ = 19;
        auto d = dialog(c.resolved);
        ui_->inDialog("Selvane - Unresolved Contacts", [&](ui::DialogDriver& driver) { driver.click(c.button); });
        EXPECT_EQ(d->DoModal(), c.result);
        EXPECT_EQ(d->continueFlag(), c.continueFlag);
        EXPECT_EQ(draft_->recipients.size(), c.removed ? 1u : 2u);
        EXPECT_EQ(d->invitationSent(), c.invited ? 1 : 0);
        // No compose window took the invitation's mark during the call (it went to
        // another mail program), so it is cleared rather than left for the next window.
        EXPECT_EQ(marker_, c.invited ? 0 : 19);
        if (c.invited) {
            // Each unique address is invited once, with the "SMTP:" prefix, Carol before Dave,
            // although Carol appears three times in the input.
            EXPECT_THAT(invited(), ElementsAre("SMTP:carol@example.com", "SMTP:dave@example.com"));
        } else {
            EXPECT_TRUE(invited().empty());
        }
    }
}

TEST_F(Unresolved, RemovalFailureIsReportedAndTheRestGoesOn) {
    // ModifyRecipients on the message fails with E_FAIL, so removing Carol cannot succeed.
    host_.failures().fail("Message", "ModifyRecipients", 1, E_FAIL);
    auto d = dialog(1);
    // The message box the failure raises is answered with OK.
    ui_->inDialog("Selvane - Unresolved Contacts", [](ui::DialogDriver& driver) { driver.click(C::kYesNoSend); })
        .answer(ui::kAnswerOk);
    // The dialog still closes with kIdOk, but continueFlag stays 0, so the send does not go on
    // after the error.
    EXPECT_EQ(d->DoModal(), ui::kIdOk);
    EXPECT_EQ(d->continueFlag(), 0);
    ASSERT_EQ(ui_->messageBoxes().size(), 1u);
    EXPECT_EQ(ui_->messageBoxes()[0].text,
              "An Error occurred while deleting the unresolved email addresses from the recipient’s list. Error 320");
    EXPECT_EQ(ui_->messageBoxes()[0].ownerCaption, "Selvane - Unresolved Contacts");
}

}  // namespace
}  // namespace selvane::mailsend::testing
