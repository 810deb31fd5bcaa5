// "Selvane - Enter Password": the password a message is encrypted with.
#include <cstring>

#include "messages.h"
#include "selvane/mailward/encrypt_on_send.h"
#include "text_rules.h"

namespace selvane::mailsend {

namespace {

constexpr int kPassword = 1301;
constexpr int kConfirm = 1302;
constexpr int kSkip = 1303;
// Both edit fields accept at most 16 characters.
constexpr int kLongestPassword = 16;

enum class Status { Missing, Unconfirmed, Mismatch, Good };

class SendPasswordDialog final : public ui::Dialog {
public:
    SendPasswordDialog(std::string& password, std::string& confirmation, int focus)
        : password_(password), confirmation_(confirmation), focus_(focus) {}

    ui::DialogTemplate dialogTemplate() const override {
        using ui::ControlKind;
        ui::DialogTemplate t;
        t.caption = "Selvane - Enter Password";
        t.width = 200;
        t.height = 100;
        t.controls = {
            {0, ControlKind::Static, "Please enter a password to encrypt the email and/or attachments.", {7, 7, 186, 16}},
            {0, ControlKind::Static, "Password:", {7, 30, 70, 8}},
            {kPassword, ControlKind::Edit, "", {80, 28, 113, 12}, ui::kMasked},
            {0, ControlKind::Static, "Confirm Password:", {7, 48, 70, 8}},
            {kConfirm, ControlKind::Edit, "", {80, 46, 113, 12}, ui::kMasked},
            {ui::kIdOk, ControlKind::Button, "OK", {86, 78, 50, 14}, ui::kDefault},
            {kSkip, ControlKind::Button, "SKIP", {143, 78, 50, 14}},
        };
        return t;
    }

    // Refilling both fields and setting focus lets a repeated dialog keep what was typed and point
    // at the field that needs attention.
    void onInit() override {
        window().setLimit(kPassword, kLongestPassword);
        window().setLimit(kConfirm, kLongestPassword);
        window().setText(kPassword, password_);
        window().setText(kConfirm, confirmation_);
        window().setFocus(focus_);
    }

    void onCommand(int id, ui::Event event, int) override {
        if (event != ui::Event::Clicked) return;
        if (id == ui::kIdOk) {
            // Both values are trimmed and written through the references into AskSendPassword's
            // strings before the checks run.
            password_ = Trim(window().text(kPassword));
            confirmation_ = Trim(window().text(kConfirm));
            window().endDialog(ui::kIdOk);
        } else if (id == kSkip) {
            window().endDialog(kSkip);
        }
    }

private:
    std::string& password_;
    std::string& confirmation_;
    int focus_;
};

void Wipe(std::string& text) {
    // explicit_bzero overwrites the characters before clear, so the write cannot be dropped as
    // unused.
    if (!text.empty()) ::explicit_bzero(text.data(), text.size());
    text.clear();
}

}  // namespace

PasswordChoice AskSendPassword(ui::Window* owner) {
    PasswordChoice choice;
    std::string password;
    std::string confirmation;
    int focus = kPassword;
    // Each turn shows a fresh dialog bound to the same strings; first is true only for the first
    // showing.
    for (bool first = true;; first = false) {
        SendPasswordDialog dialog(password, confirmation, focus);
        const int result = ui::current().runModal(dialog, owner);
        if (result != ui::kIdOk) {
            // Cancel at once stops the send; SKIP, or Cancel after a warning, goes on without a password.
            choice.cancelled = first && result != kSkip;
            break;
        }
        // The checks run in order: missing password, then missing confirmation, then mismatch. For
        // example, "abc" with an empty confirmation gives Unconfirmed.
        const Status status = password.empty()       ? Status::Missing
                              : confirmation.empty() ? Status::Unconfirmed
                              : password != confirmation ? Status::Mismatch
                                                         : Status::Good;
        if (status == Status::Good) {
            choice.password = password;
            break;
        }
        if (status == Status::Missing) {
            ShowMessage("Please enter a password.", ui::Icon::Warning, owner);
            // Focus returns to the password field for the next showing.
            focus = kPassword;
        } else if (status == Status::Unconfirmed) {
            ShowMessage("Please confirm the password you have entered.", ui::Icon::Warning, owner);
            // The typed password is kept, and focus goes to the confirmation field.
            focus = kConfirm;
        } else {
            ShowMessage("The two passwords you entered do not match.", ui::Icon::Warning, owner);
            // After a mismatch both fields are emptied, so the next dialog starts blank.
            Wipe(password);
            Wipe(confirmation);
            focus = kPassword;
        }
    }
    // The strings are wiped on every exit; the password remains only in choice.
    Wipe(password);
    Wipe(confirmation);
    return choice;
}

}  // namespace selvane::mailsend
