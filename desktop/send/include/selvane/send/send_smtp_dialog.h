// "Selvane - Email Encrypted Files": the sender's details, recipients, subject
// and text for mailing encrypted files through the built-in SMTP client.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "selvane/send/compose.h"
#include "selvane/send/relay_delivery.h"
#include "selvane/ui/ui.h"

namespace selvane::send {

class CSelvaneSendSMTPEMail : public ui::Dialog {
public:
    enum ControlId : int {
        kSend = ui::kIdOk,
        kCancel = ui::kIdCancel,
        kFromName = 1001,
        kFromEmail = 1002,
        kSendCopy = 1003,
        kRemember = 1004,
        kTo = 1005,
        kCc = 1006,
        kBcc = 1007,
        kSubject = 1008,
        kAttach = 1009,
        kMessage = 1010,
    };

    // Hands a finished message on; the relay named in the settings by default.
    using Deliverer = std::function<Delivery(const smtp::CMailMessage&)>;

    CSelvaneSendSMTPEMail();
    explicit CSelvaneSendSMTPEMail(Deliverer deliver) : deliver_(std::move(deliver)) {}

    // The recipients (joined by ";") and the files (joined by ",") that the
    // dialog opens with.
    void SetPresetTexts(std::string toText, std::string attachText);

    ui::DialogTemplate dialogTemplate() const override;
    void onInit() override;
    void onCommand(int controlId, ui::Event event, int param) override;
    bool onClose(ui::CloseReason reason) override;

private:
    class BusyScope;

    void send();
    SendFields fields() const;
    // The first failing check or declined question stops the send; true when all pass.
    bool passesChecks(const SendFields& fields, BusyScope& busy);
    void composeAndDeliver(const SendFields& fields, BusyScope& busy);

    Deliverer deliver_;
    std::string presetTo_;
    std::string presetAttach_;
};

}  // namespace selvane::send
