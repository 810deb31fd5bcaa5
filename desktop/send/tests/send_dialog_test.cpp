/*
 * Tests the send dialog with a recording deliverer in place of the relay, under the headless UI.
 * Each test queues a script for the dialog and answers for its message boxes, then runs it with
 * runModal. The cases cover the layout and opening state, the order of the checks, remembering
 * sender details across openings, the copy to self, each delivery outcome, an unreadable
 * attachment and the Escape key. The fixture writes a small real file so the attachment loads, and
 * `recorded_` shows what, if anything, reached the deliverer.
 */
#include <stdexcept>
#include <vector>

#include "selvane/send/send_texts.h"
#include "send_test_support.h"

namespace selvane::send::testing {
namespace {

using smtp::CMailMessage;
using smtp::RecipientKind;

// What reached the relay, in place of the relay.
struct Recorded {
    // Counts the calls; the other fields hold the last message delivered.
    int deliveries = 0;
    std::vector<std::string> to, cc, bcc;
    std::string from, subject;
    std::size_t attachments = 0;
};

// Each address in its regular format, in the order the message holds them.
std::vector<std::string> Addresses(const CMailMessage& message, RecipientKind kind) {
    std::vector<std::string> out;
    for (const auto& address : message.Recipients(kind)) out.push_back(address.GetRegularFormat());
    return out;
}

class SendDialog : public SendDialogTest {
protected:
    // The attachment must exist and be readable, or every send would stop at the
    // unreadable-attachment error.
    SendDialog() : file_(scratch_.File("report.pdf.qrn")) {
        std::FILE* out = std::fopen(file_.c_str(), "wb");
        std::fputs("container", out);
        std::fclose(out);
    }

    // A dialog whose relay records the message and answers `outcome`.
    Dlg RecordingDialog(Delivery outcome = Delivery::kSent) {
        // Records the message handed over and answers with `outcome` in place of a relay.
        Dlg dialog([this, outcome](const CMailMessage& message) {
            ++recorded_.deliveries;
            recorded_.to = Addresses(message, RecipientKind::kTo);
            recorded_.cc = Addresses(message, RecipientKind::kCc);
            recorded_.bcc = Addresses(message, RecipientKind::kBcc);
            recorded_.from = message.From().GetRegularFormat();
            recorded_.subject = message.Subject();
            recorded_.attachments = message.Attachments().size();
            return outcome;
        });
        // To holds two addresses and Attach the fixture's file.
        dialog.SetPresetTexts("bob@y.org;carl@y.org", file_);
        return dialog;
    }

    // Everything a send needs, so a case only states what it leaves out.
    static Entry Complete() {
        Entry e;
        e.fromName = "Ann Sender";
        e.fromEmail = "ann@x.org";
        e.subject = "Files";
        e.body = "Here they are.";
        return e;
    }

    std::string file_;
    Recorded recorded_;
};

TEST_F(SendDialog, OpensWithThePresetTextsAndEmptySenderFields) {
    Dlg dialog = RecordingDialog();
    const ui::DialogTemplate t = dialog.dialogTemplate();
    EXPECT_EQ(t.caption, "Selvane - Email Encrypted Files");
    // Looks up one control by id; a missing id fails the test and returns an empty spec.
    auto spec = [&](int id) {
        for (const auto& c : t.controls)
            if (c.id == id) return c;
        ADD_FAILURE() << "no control " << id;
        return ui::ControlSpec{};
    };
    EXPECT_TRUE(spec(Dlg::kAttach).style & ui::kReadOnly);
    EXPECT_EQ(spec(Dlg::kMessage).style & (ui::kMultiline | ui::kWantReturn | ui::kVScroll),
              ui::kMultiline | ui::kWantReturn | ui::kVScroll);
    EXPECT_EQ(spec(Dlg::kSend).text, "&Send");
    EXPECT_TRUE(spec(Dlg::kSend).style & ui::kDefault);
    EXPECT_EQ(spec(Dlg::kCancel).text, "&Cancel");
    EXPECT_EQ(spec(Dlg::kSendCopy).text, "Send a copy of message to my email address");
    EXPECT_EQ(spec(Dlg::kRemember).text, "Remember my information for future use");
    std::vector<std::string> labels;
    for (const auto& c : t.controls)
        if (c.kind == ui::ControlKind::Static) labels.push_back(c.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"From Name:", "From Email:", "To:", "Cc:", "Bcc:", "Subject:",
                                                "Attach:"}));
    // Every control must lie within the dialog's width and height.
    for (const auto& c : t.controls) {
        EXPECT_GE(c.rect.x, 0);
        EXPECT_LE(c.rect.x + c.rect.width, t.width) << c.id << " " << c.text;
        EXPECT_LE(c.rect.y + c.rect.height, t.height) << c.id << " " << c.text;
    }

    ui_->inDialog("Selvane - Email Encrypted Files", [&](ui::DialogDriver& d) {
        ui::Window& w = d.window();
        for (int id : {Dlg::kFromName, Dlg::kFromEmail, Dlg::kCc, Dlg::kBcc, Dlg::kSubject, Dlg::kMessage})
            EXPECT_EQ(w.text(id), "") << id;
        EXPECT_EQ(w.text(Dlg::kTo), "bob@y.org;carl@y.org");
        EXPECT_EQ(w.text(Dlg::kAttach), file_);
        EXPECT_FALSE(w.isChecked(Dlg::kSendCopy));
        EXPECT_FALSE(w.isChecked(Dlg::kRemember));
        EXPECT_TRUE(w.isEnabled(Dlg::kSend));
        EXPECT_TRUE(w.isEnabled(Dlg::kCancel));
        // Typing 120 characters keeps 99, the kSenderTextLimit set in onInit.
        d.type(Dlg::kFromName, std::string(120, 'n'));
        EXPECT_EQ(w.text(Dlg::kFromName), std::string(99, 'n'));
        d.click(Dlg::kCancel);
    });
    EXPECT_EQ(ui::current().runModal(dialog), ui::kIdCancel);
    EXPECT_EQ(recorded_.deliveries, 0);
}

// Each case lists the boxes it expects in order and where focus lands.
TEST_F(SendDialog, ChecksAndQuestionsComeInOrderAndTheFirstFailureStopsTheSend) {
    struct Box {
        std::string_view text;
        ui::Icon icon;
        ui::Buttons buttons;
        int answer;
    };
    const Box attachment{text::kNoAttachment, ui::Icon::Warning, ui::Buttons::Ok, ui::kAnswerOk};
    const Box name{text::kNoFromName, ui::Icon::Warning, ui::Buttons::Ok, ui::kAnswerOk};
    const Box email{text::kNoFromEmail, ui::Icon::Warning, ui::Buttons::Ok, ui::kAnswerOk};
    const Box recipients{text::kNoRecipient, ui::Icon::Warning, ui::Buttons::Ok, ui::kAnswerOk};
    auto subject = [](int answer) { return Box{text::kAskNoSubject, ui::Icon::Question, ui::Buttons::OkCancel, answer}; };
    auto body = [](int answer) { return Box{text::kAskNoBody, ui::Icon::Question, ui::Buttons::OkCancel, answer}; };

    struct Case {
        std::string name;
        // When set, the attachment preset is empty, so the very first check fails.
        bool noAttachment;
        Entry entry;
        std::vector<Box> boxes;
        // 0 means the send is expected to go through.
        int focus;  // 0: sent
    };
    auto with = [](auto change) {
        Entry e = Complete();
        change(e);
        return e;
    };
    // The second case clears name, address and To, yet only the name box appears: the first
    // failing check stops the send.
    const std::vector<Case> cases = {
        {"everything missing: the attachment first", true, Entry{}, {attachment}, Dlg::kAttach},
        {"no name before no address", false, with([](Entry& e) { e.fromName = ""; e.fromEmail = ""; e.to = ""; }),
         {name}, Dlg::kFromName},
        {"no address", false, with([](Entry& e) { e.fromEmail = ""; e.to = ""; }), {email}, Dlg::kFromEmail},
        {"no recipient at all", false, with([](Entry& e) { e.to = ""; e.subject = ""; }), {recipients}, Dlg::kTo},
        {"Bcc alone is a recipient", false, with([](Entry& e) { e.to = ""; e.bcc = "hidden@y.org"; }), {}, 0},
        {"Cc alone is a recipient", false, with([](Entry& e) { e.to = ""; e.cc = "cy@y.org"; }), {}, 0},
        {"no subject, declined", false, with([](Entry& e) { e.subject = ""; e.body = ""; }),
         {subject(ui::kAnswerCancel)}, Dlg::kSubject},
        {"no subject accepted, no body declined", false, with([](Entry& e) { e.subject = ""; e.body = ""; }),
         {subject(ui::kAnswerOk), body(ui::kAnswerCancel)}, Dlg::kMessage},
        {"both accepted", false, with([](Entry& e) { e.subject = ""; e.body = ""; }),
         {subject(ui::kAnswerOk), body(ui::kAnswerOk)}, 0},
        {"blanks are content", false, with([](Entry& e) { e.fromName = " "; e.fromEmail = " "; e.to = " "; e.subject = " "; e.body = " "; }),
         {}, 0},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh headless UI per case, so no box or answer carries over from the one before.
        ui::ScopedHeadlessUi ui;
        recorded_ = {};
        Dlg dialog = RecordingDialog();
        if (c.noAttachment) dialog.SetPresetTexts("bob@y.org", "");
        Entry typed;
        ui->inDialog(std::string(text::kCaption), [&](ui::DialogDriver& d) {
            Fill(d, c.entry);
            // The To text as it stood before Send, to show the checks leave it untouched.
            typed.to = d.window().text(Dlg::kTo);
            d.click(Dlg::kSend);
            if (c.focus == 0) return;
            EXPECT_FALSE(d.ended());
            EXPECT_EQ(d.window().focus(), c.focus);
            // The fields stay as they were.
            EXPECT_EQ(d.window().text(Dlg::kTo), *typed.to);
            if (c.entry.subject) {
                EXPECT_EQ(d.window().text(Dlg::kSubject), *c.entry.subject);
            }
            d.click(Dlg::kCancel);
        });
        // Answers are queued in the order the boxes are expected.
        for (const Box& box : c.boxes) ui->answer(box.answer);

        const int result = ui::current().runModal(dialog);
        ASSERT_EQ(ui->messageBoxes().size(), c.boxes.size());
        for (std::size_t i = 0; i < c.boxes.size(); ++i) {
            const auto& shown = ui->messageBoxes()[i];
            EXPECT_EQ(shown.text, c.boxes[i].text);
            // Every check box uses the program name as its caption and the dialog as its owner.
            EXPECT_EQ(shown.caption, "Selvane");
            EXPECT_EQ(shown.icon, c.boxes[i].icon);
            EXPECT_EQ(shown.buttons, c.boxes[i].buttons);
            EXPECT_EQ(shown.ownerCaption, text::kCaption);
        }
        // kIdOk and exactly one delivery only when nothing stopped the send.
        EXPECT_EQ(result, c.focus == 0 ? ui::kIdOk : ui::kIdCancel);
        EXPECT_EQ(recorded_.deliveries, c.focus == 0 ? 1 : 0);
        EXPECT_EQ(ui->waitCursorDepth(), 0);
        EXPECT_EQ(ui->pending(), 0u);
    }
}

// Details are stored at every Send, even one stopped by a check, and are loaded at the next
// opening only while remembering is on.
TEST_F(SendDialog, SenderDetailsAreStoredAtEverySendAndShownAtTheNextOpening) {
    // Remembered although the send stops at its first check.
    {
        Dlg dialog = RecordingDialog();
        dialog.SetPresetTexts("", "");
        ui_->inDialog(std::string(text::kCaption), [&](ui::DialogDriver& d) {
            Fill(d, {.fromName = "Ann Sender", .fromEmail = "ann@x.org", .sendCopy = true, .remember = true});
            d.click(Dlg::kSend);
            d.click(Dlg::kCancel);
        });
        // The answer is matched to the box by its text.
        ui_->answer(ui::kAnswerOk, std::string(text::kNoAttachment));
        ui::current().runModal(dialog);
    }
    EXPECT_EQ(Dword(kRememberValue), 1u);
    EXPECT_EQ(Dword(kSendCopyValue), 1u);
    EXPECT_EQ(String(kFromNameValue), "Ann Sender");
    EXPECT_EQ(String(kFromEmailValue), "ann@x.org");
    EXPECT_EQ(recorded_.deliveries, 0);

    // The next opening shows them; unchecking the box forgets them on the next Send.
    {
        Dlg dialog = RecordingDialog();
        ui_->inDialog(std::string(text::kCaption), [&](ui::DialogDriver& d) {
            ui::Window& w = d.window();
            EXPECT_TRUE(w.isChecked(Dlg::kRemember));
            EXPECT_TRUE(w.isChecked(Dlg::kSendCopy));
            EXPECT_EQ(w.text(Dlg::kFromName), "Ann Sender");
            EXPECT_EQ(w.text(Dlg::kFromEmail), "ann@x.org");
            // Remembering and the copy box are unchecked, the name is changed, and the address is
            // left as loaded.
            Fill(d, {.fromName = "Someone Else", .sendCopy = false, .remember = false});
            d.click(Dlg::kSend);
        });
        // Subject and body are empty, so both questions come up and are accepted.
        ui_->answer(ui::kAnswerOk, std::string(text::kAskNoSubject));
        ui_->answer(ui::kAnswerOk, std::string(text::kAskNoBody));
        EXPECT_EQ(ui::current().runModal(dialog), ui::kIdOk);
    }
    // With remembering off, only its flag changes; the copy flag and the name keep the values from
    // the first opening.
    EXPECT_EQ(Dword(kRememberValue), 0u);
    EXPECT_EQ(Dword(kSendCopyValue), 1u);
    EXPECT_EQ(String(kFromNameValue), "Ann Sender");
    // The message still uses the new name and the loaded address, whatever is stored.
    EXPECT_EQ(recorded_.from, "Someone Else <ann@x.org>");

    // Forgotten: the opening shows empty sender fields and an unchecked copy box.
    {
        Dlg dialog = RecordingDialog();
        ui_->inDialog(std::string(text::kCaption), [&](ui::DialogDriver& d) {
            ui::Window& w = d.window();
            EXPECT_FALSE(w.isChecked(Dlg::kRemember));
            EXPECT_FALSE(w.isChecked(Dlg::kSendCopy));
            EXPECT_EQ(w.text(Dlg::kFromName), "");
            EXPECT_EQ(w.text(Dlg::kFromEmail), "");
            // The close box ends the dialog as Cancel.
            d.pressCloseBox();
        });
        EXPECT_EQ(ui::current().runModal(dialog), ui::kIdCancel);
    }
    EXPECT_EQ(ui_->pending(), 0u);
}

// The copy to self goes only into the message's Cc; the Cc box on screen keeps what was typed.
TEST_F(SendDialog, CopyToSelfAddsTheSenderToCcWithoutChangingTheField) {
    struct Case {
        std::string cc;
        bool sendCopy;
        std::vector<std::string> expectedCc;
    };
    const std::vector<Case> cases = {
        {"", true, {"ann@x.org"}},
        {"Cy <cy@y.org>", true, {"Cy <cy@y.org>", "ann@x.org"}},
        {"cy@y.org", false, {"cy@y.org"}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cc + (c.sendCopy ? " with copy" : " without copy"));
        ui::ScopedHeadlessUi ui;
        // The relay is down, so the dialog stays open and shows what is left in Cc.
        Dlg dialog = RecordingDialog(Delivery::kNoConnection);
        ui->inDialog(std::string(text::kCaption), [&](ui::DialogDriver& d) {
            Entry e = Complete();
            e.cc = c.cc;
            e.sendCopy = c.sendCopy;
            Fill(d, e);
            d.click(Dlg::kSend);
            EXPECT_EQ(d.window().text(Dlg::kCc), c.cc);
            d.click(Dlg::kCancel);
        });
        ui->answer(ui::kAnswerOk, std::string(text::kConnectionError));
        ui::current().runModal(dialog);
        EXPECT_EQ(recorded_.cc, c.expectedCc);
        EXPECT_EQ(recorded_.to, (std::vector<std::string>{"bob@y.org", "carl@y.org"}));
    }
}

// Each delivery result brings its own error box, or none, and decides whether the dialog stays
// open.
TEST_F(SendDialog, EachRelayOutcomeHasItsMessage) {
    struct Case {
        std::string name;
        std::function<Delivery(const CMailMessage&)> relay;
        std::string caption, text;
        bool staysOpen;
    };
    const std::vector<Case> cases = {
        {"sent", [](const CMailMessage&) { return Delivery::kSent; }, "", "", false},
        {"no connection", [](const CMailMessage&) { return Delivery::kNoConnection; }, "SMTP Connection Error",
         "Unable to connect to SMTP Server.", true},
        {"refused", [](const CMailMessage&) { return Delivery::kRefused; }, "Send Message Error",
         "Unable to send message.", true},
        {"unexpected failure", [](const CMailMessage&) -> Delivery { throw std::runtime_error("broken"); },
         "Send Message Error", "Unknown error", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScopedHeadlessUi ui;
        Dlg dialog(c.relay);
        dialog.SetPresetTexts("bob@y.org", file_);
        ui->inDialog(std::string(text::kCaption), [&](ui::DialogDriver& d) {
            Fill(d, Complete());
            d.click(Dlg::kSend);
            EXPECT_EQ(d.ended(), !c.staysOpen);
            if (!d.ended()) {
                EXPECT_EQ(d.window().text(Dlg::kFromName), "Ann Sender");
                EXPECT_EQ(d.window().text(Dlg::kMessage), "Here they are.");
                d.click(Dlg::kCancel);
            }
        });
        // A case with an error text has exactly one box to answer.
        if (!c.text.empty()) ui->answer(ui::kAnswerOk);
        const int result = ui::current().runModal(dialog);
        EXPECT_EQ(result, c.name == "sent" ? ui::kIdOk : ui::kIdCancel);
        if (c.text.empty()) {
            EXPECT_TRUE(ui->messageBoxes().empty());
        } else {
            ASSERT_EQ(ui->messageBoxes().size(), 1u);
            EXPECT_EQ(ui->messageBoxes()[0].caption, c.caption);
            EXPECT_EQ(ui->messageBoxes()[0].text, c.text);
            EXPECT_EQ(ui->messageBoxes()[0].icon, ui::Icon::Error);
        }
        EXPECT_EQ(ui->waitCursorDepth(), 0);
    }
}

// An unreadable path stops the send before delivery and is named in the error box.
TEST_F(SendDialog, AnUnreadableAttachmentIsNotSentEmpty) {
    Dlg dialog = RecordingDialog();
    const std::string missing = scratch_.File("gone.doc.qrn");
    // The empty piece between the two commas is skipped; only the missing file is reported.
    dialog.SetPresetTexts("bob@y.org", file_ + ",," + missing);
    ui_->inDialog(std::string(text::kCaption), [&](ui::DialogDriver& d) {
        Fill(d, Complete());
        d.click(Dlg::kSend);
        EXPECT_FALSE(d.ended());
        d.click(Dlg::kCancel);
    });
    ui_->answer(ui::kAnswerOk);
    ui::current().runModal(dialog);
    ASSERT_EQ(ui_->messageBoxes().size(), 1u);
    EXPECT_EQ(ui_->messageBoxes()[0].text, "Unable to read the attachment \"" + missing + "\".");
    EXPECT_EQ(ui_->messageBoxes()[0].caption, "Send Message Error");
    EXPECT_EQ(recorded_.deliveries, 0);
}

// Escape is refused, so nothing typed is lost and the dialog stays open until Cancel.
TEST_F(SendDialog, EscapeKeepsTheDialogOpen) {
    Dlg dialog = RecordingDialog();
    ui_->inDialog(std::string(text::kCaption), [&](ui::DialogDriver& d) {
        d.type(Dlg::kSubject, "typed");
        d.pressEscape();
        EXPECT_FALSE(d.ended());
        EXPECT_EQ(d.window().text(Dlg::kSubject), "typed");
        d.click(Dlg::kCancel);
    });
    // Cancel ends the dialog without a send, so no sender details are stored.
    EXPECT_EQ(ui::current().runModal(dialog), ui::kIdCancel);
    EXPECT_TRUE(ui_->messageBoxes().empty());
    EXPECT_EQ(recorded_.deliveries, 0);
    // Cancel writes nothing.
    EXPECT_EQ(Dword(kRememberValue), std::nullopt);
}

}  // namespace
}  // namespace selvane::send::testing
