/*
 * Builds the send dialog's layout, fills it from the stored sender settings and the preset texts,
 * and handles Send by storing the sender details, running the ordered checks, then composing and
 * handing the message to `deliver_`. BusyScope holds a wait cursor over the whole send and lifts
 * it around each message box. The dialog ends with kIdOk only after a successful delivery. Cancel,
 * the close box or an unexpected failure end it with kIdCancel. A refused connection, a refused
 * message or an unreadable attachment leaves it open with everything typed still in place.
 */
#include "selvane/send/send_smtp_dialog.h"

#include <array>

#include "selvane/send/send_texts.h"
#include "selvane/send/sender_settings.h"

namespace selvane::send {

namespace {

// Layout in dialog units: labels in one column, fields in the next, the
// message text across the whole width, the buttons at the bottom right.
constexpr int kMargin = 7;
constexpr int kLabelWidth = 44;
// Fields start at 7 + 44 + 4 = 55 units, and so are 320 - 55 - 7 = 258 units wide.
constexpr int kFieldX = kMargin + kLabelWidth + 4;
constexpr int kDialogWidth = 320;
constexpr int kFieldWidth = kDialogWidth - kFieldX - kMargin;
constexpr int kRowHeight = 12;
constexpr int kRowStep = 16;
constexpr int kCheckHeight = 10;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;

// Labels have id 0 and sit 2 units below their row so the 8-unit text lines up inside the 12-unit
// field beside it.
ui::ControlSpec label(std::string text, int y) {
    return {0, ui::ControlKind::Static, std::move(text), {kMargin, y + 2, kLabelWidth, 8}};
}

ui::ControlSpec field(int id, int y, std::uint32_t style = ui::kNone) {
    return {id, ui::ControlKind::Edit, "", {kFieldX, y, kFieldWidth, kRowHeight}, style};
}

// One rule of the Send checks: the predicate that spots the gap, the text shown, the control that
// gets focus afterwards, and whether the user may carry on.
struct Check {
    bool (*fails)(const SendFields&);
    std::string_view text;
    int focus;
    bool question;  // asks whether to send anyway instead of refusing
};

// In the order the user is told about them. A field is empty only when it
// holds nothing at all: blanks are content.
constexpr std::array<Check, 6> kChecks{{
    {[](const SendFields& f) { return f.attach.empty(); }, text::kNoAttachment,
     CSelvaneSendSMTPEMail::kAttach, false},
    {[](const SendFields& f) { return f.fromName.empty(); }, text::kNoFromName,
     CSelvaneSendSMTPEMail::kFromName, false},
    {[](const SendFields& f) { return f.fromEmail.empty(); }, text::kNoFromEmail,
     CSelvaneSendSMTPEMail::kFromEmail, false},
    {[](const SendFields& f) { return f.to.empty() && f.cc.empty() && f.bcc.empty(); }, text::kNoRecipient,
     CSelvaneSendSMTPEMail::kTo, false},
    {[](const SendFields& f) { return f.subject.empty(); }, text::kAskNoSubject,
     CSelvaneSendSMTPEMail::kSubject, true},
    {[](const SendFields& f) { return f.body.empty(); }, text::kAskNoBody,
     CSelvaneSendSMTPEMail::kMessage, true},
}};

}  // namespace

// The wait cursor for the length of a send. It is lifted while a message box
// waits for the user, who should see an ordinary pointer there.
class CSelvaneSendSMTPEMail::BusyScope {
public:
    // Begin and end are paired by construction and destruction, so every way out of a send leaves
    // the cursor depth where it was.
    BusyScope() { ui::current().beginWaitCursor(); }
    ~BusyScope() { ui::current().endWaitCursor(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    // Ends the wait cursor before the box and starts it again after, so the depth is unchanged
    // once the user has answered.
    int box(std::string_view text, std::string_view caption, ui::Buttons buttons, ui::Icon icon,
            ui::Window* owner) {
        ui::current().endWaitCursor();
        const int answer = ui::current().messageBox(text, caption, buttons, icon, owner);
        ui::current().beginWaitCursor();
        return answer;
    }
};

// The relay settings are read again at each delivery, not once per dialog.
CSelvaneSendSMTPEMail::CSelvaneSendSMTPEMail()
    : deliver_([](const smtp::CMailMessage& message) { return DeliverThroughRelay(message, LoadRelaySettings()); }) {}

// Kept until onInit writes them into the To and Attach boxes, so they must be set before the
// dialog runs.
void CSelvaneSendSMTPEMail::SetPresetTexts(std::string toText, std::string attachText) {
    presetTo_ = std::move(toText);
    presetAttach_ = std::move(attachText);
}

ui::DialogTemplate CSelvaneSendSMTPEMail::dialogTemplate() const {
    ui::DialogTemplate t;
    t.caption = std::string(text::kCaption);
    t.width = kDialogWidth;
    auto& c = t.controls;

    // Rows go down from y = 7: the names at 7 and 23, the check boxes at 39 and 52, To through
    // Attach at 70, 86, 102, 118 and 134, the message at 152, and the buttons at 269, for a height
    // of 290.
    int y = kMargin;
    c.push_back(label("From Name:", y));
    c.push_back(field(kFromName, y));
    y += kRowStep;
    c.push_back(label("From Email:", y));
    c.push_back(field(kFromEmail, y));
    y += kRowStep;
    c.push_back({kSendCopy, ui::ControlKind::CheckBox, "Send a copy of message to my email address",
                 {kFieldX, y, kFieldWidth, kCheckHeight}});
    y += kCheckHeight + 3;
    c.push_back({kRemember, ui::ControlKind::CheckBox, "Remember my information for future use",
                 {kFieldX, y, kFieldWidth, kCheckHeight}});
    y += kCheckHeight + 8;

    const std::array<std::pair<const char*, int>, 5> rows{{
        {"To:", kTo}, {"Cc:", kCc}, {"Bcc:", kBcc}, {"Subject:", kSubject}, {"Attach:", kAttach}}};
    for (const auto& [caption, id] : rows) {
        c.push_back(label(caption, y));
        // Attach is read-only, so its only content is the preset text.
        c.push_back(field(id, y, id == kAttach ? ui::kReadOnly : ui::kNone));
        y += kRowStep;
    }

    y += 2;
    const int messageHeight = 110;
    c.push_back({kMessage, ui::ControlKind::Edit, "",
                 {kMargin, y, kDialogWidth - 2 * kMargin, messageHeight},
                 ui::kMultiline | ui::kWantReturn | ui::kVScroll});
    y += messageHeight + 7;

    // Cancel sits at x = 320 - 7 - 50 = 263 and Send 4 units to its left, at 209.
    const int cancelX = kDialogWidth - kMargin - kButtonWidth;
    c.push_back({kSend, ui::ControlKind::Button, "&Send",
                 {cancelX - 4 - kButtonWidth, y, kButtonWidth, kButtonHeight}, ui::kDefault});
    c.push_back({kCancel, ui::ControlKind::Button, "&Cancel", {cancelX, y, kButtonWidth, kButtonHeight}});
    t.height = y + kButtonHeight + kMargin;
    return t;
}

// Sender fields come from the registry, and are empty unless remembering is on. To and Attach come
// from the presets.
void CSelvaneSendSMTPEMail::onInit() {
    ui::Window& w = window();
    w.setLimit(kFromName, kSenderTextLimit);
    w.setLimit(kFromEmail, kSenderTextLimit);
    const SenderSettings settings = LoadSenderSettings();
    w.setChecked(kRemember, settings.remember);
    w.setChecked(kSendCopy, settings.sendCopy);
    w.setText(kFromName, settings.fromName);
    w.setText(kFromEmail, settings.fromEmail);
    w.setText(kTo, presetTo_);
    w.setText(kAttach, presetAttach_);
}

// Only clicks matter; any other event from any control is ignored.
void CSelvaneSendSMTPEMail::onCommand(int controlId, ui::Event event, int /*param*/) {
    if (event != ui::Event::Clicked) return;
    if (controlId == kSend) send();
    else if (controlId == kCancel) window().endDialog(ui::kIdCancel);
}

// The result decides whether the close goes ahead.
bool CSelvaneSendSMTPEMail::onClose(ui::CloseReason reason) {
    // Escape would throw away everything typed; only Cancel and the close box leave.
    return reason != ui::CloseReason::Escape;
}

// Built positionally, so the values follow SendFields' member order. Swapping two strings here
// would send, for instance, the Cc text as Bcc, with no compile error.
SendFields CSelvaneSendSMTPEMail::fields() const {
    const ui::Window& w = window();
    return {w.text(kFromName), w.text(kFromEmail), w.isChecked(kSendCopy), w.text(kTo), w.text(kCc),
            w.text(kBcc), w.text(kSubject), w.text(kMessage), w.text(kAttach)};
}

// The wait cursor covers the whole send; its destructor restores it on every return below.
void CSelvaneSendSMTPEMail::send() {
    BusyScope busy;
    const SendFields entered = fields();
    // Stored before anything is checked, so the details are kept even when
    // this send does not go out.
    StoreSenderSettings({window().isChecked(kRemember), entered.sendCopy, entered.fromName, entered.fromEmail});
    if (!passesChecks(entered, busy)) return;
    composeAndDeliver(entered, busy);
}

// Checks run in kChecks order and the first one that stops ends the loop. A warning always stops.
// A question stops only when not answered OK. For example, with subject and body both empty, OK
// then Cancel leaves focus on the message box.
bool CSelvaneSendSMTPEMail::passesChecks(const SendFields& entered, BusyScope& busy) {
    for (const Check& check : kChecks) {
        if (!check.fails(entered)) continue;
        if (check.question) {
            if (busy.box(check.text, text::kProgram, ui::Buttons::OkCancel, ui::Icon::Question, &window()) ==
                ui::kAnswerOk)
                continue;
        } else {
            busy.box(check.text, text::kProgram, ui::Buttons::Ok, ui::Icon::Warning, &window());
        }
        window().setFocus(check.focus);
        return false;
    }
    return true;
}

// Composition and delivery run inside the try; the outcome is reported afterwards, outside it.
void CSelvaneSendSMTPEMail::composeAndDeliver(const SendFields& entered, BusyScope& busy) {
    std::optional<Delivery> delivery;
    std::optional<std::string> unreadable;
    try {
        const Composed composed = ComposeMessage(entered);
        unreadable = composed.unreadable;
        // Delivery is tried only when every attachment was read, so a message is never sent
        // missing a file.
        if (!unreadable) delivery = deliver_(composed.message);
    } catch (...) {
        // Reported below; only the work is guarded, never the message boxes.
    }

    auto tell = [&](std::string_view message, std::string_view caption) {
        busy.box(message, caption, ui::Buttons::Ok, ui::Icon::Error, &window());
    };
    if (unreadable) {
        // For example: Unable to read the attachment "C:\gone.qrn". The dialog stays open.
        tell(std::string(text::kUnreadableAttachment) + "\"" + *unreadable + "\".", text::kSendErrorCaption);
    } else if (!delivery) {
        // An exception during the work is the only case that closes the dialog after an error box.
        tell(text::kUnknownError, text::kSendErrorCaption);
        window().endDialog(ui::kIdCancel);
    } else if (*delivery == Delivery::kSent) {
        window().endDialog(ui::kIdOk);
    } else if (*delivery == Delivery::kNoConnection) {
        tell(text::kConnectionError, text::kConnectionErrorCaption);
    } else {
        tell(text::kSendError, text::kSendErrorCaption);
    }
}

}  // namespace selvane::send
