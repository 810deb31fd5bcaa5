/*
 * End-to-end tests that run the dialog through RunSendSmtpDialog against relays on loopback.
 * UseRelay names the relay in the registry so LoadRelaySettings finds it. Two tests use
 * AiosmtpdServer, which writes each received message and envelope into a folder, then a Python
 * script splits the message into headers, structure and parts. The others use FakeSmtpPeer
 * sessions that stall or refuse, and check the error box and that the dialog stays open. SendOnce
 * scripts the dialog and the box answers before it runs.
 */
#include <filesystem>
#include <memory>
#include <sstream>

#include "fake_smtp_peer.h"
#include "python_programs.h"
#include "selvane/send/send_dialog.h"
#include "selvane/send/send_texts.h"
#include "send_test_support.h"
#include "temp_folder.h"

namespace selvane::send::testing {
namespace {

namespace fs = std::filesystem;
namespace smtpt = smtp::testing;

// Strips a trailing CR from each line, so files written with CRLF or LF compare the same.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The dialog run through its public entry point against a relay named in the
// registry, the way mail dispatch runs it.
class RelaySend : public SendDialogTest {
protected:
    // Written as plain registry values, the same ones LoadRelaySettings reads at each delivery.
    void UseRelay(const std::string& host, unsigned short port) {
        SetString(kRelayHostValue, host);
        SetDword(kRelayPortValue, port);
    }

    // Fills the dialog, presses Send once and, when the dialog is still open
    // afterwards (after the error box the relay earns, when `failing`),
    // checks that the fields survived and cancels.
    int SendOnce(const std::string& attach, const Entry& entry, bool failing = false) {
        // Queued before the run; it acts once the window with this caption is open.
        ui_->inDialog(std::string(text::kCaption), [&](ui::DialogDriver& d) {
            Fill(d, entry);
            d.click(CSelvaneSendSMTPEMail::kSend);
            // A successful send has already ended the dialog, so there is nothing left to check or
            // cancel.
            if (d.ended()) return;
            EXPECT_EQ(d.window().text(CSelvaneSendSMTPEMail::kFromEmail), entry.fromEmail.value_or(""));
            EXPECT_EQ(d.window().text(CSelvaneSendSMTPEMail::kMessage), entry.body.value_or(""));
            d.click(CSelvaneSendSMTPEMail::kCancel);
        });
        // The single error box a failing relay brings is answered in advance.
        if (failing) ui_->answer(ui::kAnswerOk);
        return RunSendSmtpDialog("Bob Brown <bob@y.org>;carl@y.org", attach);
    }

    static Entry Typical() {
        Entry e;
        e.fromName = "Ann Sender";
        e.fromEmail = "ann@x.org";
        e.subject = "Encrypted files";
        // The body has a line holding only a dot, which must arrive in the body unchanged.
        e.body = "Dear Bob,\n.\nthe files are attached.\n";
        return e;
    }

    void ExpectOneErrorBox(std::string_view caption, std::string_view text) {
        ASSERT_EQ(ui_->messageBoxes().size(), 1u);
        EXPECT_EQ(ui_->messageBoxes()[0].caption, caption);
        EXPECT_EQ(ui_->messageBoxes()[0].text, text);
        EXPECT_EQ(ui_->messageBoxes()[0].icon, ui::Icon::Error);
        // The wait cursor is fully lifted again after the box.
        EXPECT_EQ(ui_->waitCursorDepth(), 0);
    }
};

TEST_F(RelaySend, MessageArrivesWhole) {
    smtpt::TempFolder mail;
    smtpt::AiosmtpdServer server(mail.Path());
    ASSERT_TRUE(server.Ready()) << server.Log();
    UseRelay("127.0.0.1", server.Port());

    std::string all_bytes;
    // Every byte value once, so no byte is lost or altered on the way.
    for (int b = 0; b < 256; ++b) all_bytes.push_back(static_cast<char>(b));
    const std::string first = smtpt::RandomBytes(100000, 7);
    smtpt::TempFolder files;
    // Two paths joined with a comma, the way ComposeMessage splits them.
    const std::string attach = files.Write("report.pdf.qrn", first) + "," + files.Write("bytes.qrn", all_bytes);

    Entry e = Typical();
    e.cc = "Cy Copy <cy@y.org>";
    e.bcc = "hidden@y.org";
    e.sendCopy = true;
    ASSERT_EQ(SendOnce(attach, e), ui::kIdOk) << server.Log();
    EXPECT_TRUE(ui_->messageBoxes().empty());

    const fs::path eml = mail.Path() / "message-1.eml";
    const fs::path parsed = mail.Path() / "parsed";
    fs::create_directory(parsed);
    ASSERT_EQ(smtpt::RunProgram({smtpt::kSystemPython, (smtpt::FixturesFolder() / "inspect_message.py").string(),
                                 eml.string(), parsed.string()}),
              0);
    EXPECT_EQ(Lines(smtpt::ReadWholeFile(mail.Path() / "message-1.envelope")),
              (std::vector<std::string>{"MAIL FROM\tann@x.org", "RCPT TO\tbob@y.org", "RCPT TO\tcarl@y.org",
                                        "RCPT TO\tcy@y.org", "RCPT TO\tann@x.org", "RCPT TO\thidden@y.org"}));
    // The Bcc address appears in no header, and the copy to self shows up in Cc.
    EXPECT_EQ(Lines(smtpt::ReadWholeFile(parsed / "headers.txt")),
              (std::vector<std::string>{"From\tAnn Sender <ann@x.org>", "To\tBob Brown <bob@y.org>,carl@y.org",
                                        "Cc\tCy Copy <cy@y.org>,ann@x.org", "Subject\tEncrypted files",
                                        "X-Mailer\tCSMTPConnection v1.3", "MIME-Version\t1.0"}));
    EXPECT_EQ(smtpt::ReadWholeFile(eml).find("hidden@y.org"), std::string::npos);
    // A text part, then the attachments in the order given, each under its file name.
    EXPECT_EQ(Lines(smtpt::ReadWholeFile(parsed / "structure.txt")),
              (std::vector<std::string>{"multipart/mixed\t", "text/plain\t",
                                        "application/octet-stream\treport.pdf.qrn",
                                        "application/octet-stream\tbytes.qrn"}));
    std::string text = smtpt::ReadWholeFile(parsed / "text.bin");
    // CRs are removed so the body compares with the LF text that was typed.
    std::erase(text, '\r');
    EXPECT_EQ(text, *e.body);
    EXPECT_TRUE(smtpt::ReadWholeFile(parsed / "part-1.bin") == first);
    EXPECT_TRUE(smtpt::ReadWholeFile(parsed / "part-2.bin") == all_bytes);
    EXPECT_EQ(smtpt::ReadWholeFile(parsed / "defects.txt"), "");
}

// Line breaks typed into the name and subject must not start new header lines or add recipients.
TEST_F(RelaySend, LineBreaksTypedIntoHeaderFieldsStartNoNewHeader) {
    smtpt::TempFolder mail;
    smtpt::AiosmtpdServer server(mail.Path());
    ASSERT_TRUE(server.Ready()) << server.Log();
    UseRelay("127.0.0.1", server.Port());
    smtpt::TempFolder files;

    Entry e = Typical();
    e.fromName = "Ann\r\nBcc: evil@z.org";
    e.subject = "Hi\nX-Injected: yes\r\n\r\nbody";
    ASSERT_EQ(SendOnce(files.Write("a.qrn", "x"), e), ui::kIdOk) << server.Log();

    const std::string raw = smtpt::ReadWholeFile(mail.Path() / "message-1.eml");
    // The header block is everything before the first empty line.
    const std::string header = raw.substr(0, raw.find("\r\n\r\n"));
    for (const std::string& line : Lines(header)) {
        // rfind(x, 0) == 0 tests whether a line starts with x.
        EXPECT_NE(line.rfind("Bcc", 0), 0u) << line;
        EXPECT_NE(line.rfind("X-Injected", 0), 0u) << line;
    }
    // Each run of line breaks becomes one space: "Hi\nX-Injected: yes\r\n\r\nbody" comes out as
    // "Hi X-Injected: yes body".
    EXPECT_NE(header.find("Subject: Hi X-Injected: yes body"), std::string::npos) << header;
    EXPECT_EQ(smtpt::ReadWholeFile(mail.Path() / "message-1.envelope").find("evil"), std::string::npos);
}

TEST_F(RelaySend, UnreachableRelayKeepsTheDialogOpen) {
    // Nothing listens on this port, so the connection fails and the user sees the connection
    // error.
    UseRelay("127.0.0.1", smtpt::UnusedLoopbackPort());
    smtpt::TempFolder files;
    EXPECT_EQ(SendOnce(files.Write("a.qrn", "x"), Typical(), true), ui::kIdCancel);
    ExpectOneErrorBox("SMTP Connection Error", "Unable to connect to SMTP Server.");
}

// A relay that accepts the connection but never replies counts as a failed connection, not a
// refused message.
TEST_F(RelaySend, SilentRelayGivesUpAfterTheReplyTimeOut) {
    // Accepts the connection but never greets.
    smtpt::FakeSmtpPeer peer([](smtpt::PeerSession& session) { session.ReadLine(); });
    UseRelay("127.0.0.1", peer.Port());
    smtpt::TempFolder files;
    EXPECT_EQ(SendOnce(files.Write("a.qrn", "x"), Typical(), true), ui::kIdCancel);
    peer.Join();
    ExpectOneErrorBox("SMTP Connection Error", "Unable to connect to SMTP Server.");
}

// A 550 reply to RCPT makes the send a refusal, so the user sees the send error rather than the
// connection error.
TEST_F(RelaySend, RefusedRecipientIsASendError) {
    smtpt::FakeSmtpPeer peer([](smtpt::PeerSession& session) {
        smtpt::ServeDialogue(session, {{"RCPT", "550 no such user\r\n"}});
    });
    UseRelay("127.0.0.1", peer.Port());
    smtpt::TempFolder files;
    EXPECT_EQ(SendOnce(files.Write("a.qrn", "x"), Typical(), true), ui::kIdCancel);
    peer.Join();
    ExpectOneErrorBox("Send Message Error", "Unable to send message.");
    // The refusal comes before any DATA command, so the message body never went out.
    EXPECT_EQ(peer.Transcript().find("DATA"), std::string::npos);
}

}  // namespace
}  // namespace selvane::send::testing
