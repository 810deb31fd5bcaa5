// "Selvane - Send Contact Information": the user's own details for the
// contact-information mail, and whether to keep them and ask again.
#pragma once

#include "options/location_choice.h"
#include "options/options_record.h"
#include "selvane/ui/ui.h"

namespace selvane::mailward {

class ContactInfoDialog : public ui::Dialog {
public:
    enum ControlId : int {
        kFirstName = 1001,
        kLastName,
        kEmail,
        kLocation,
        kOwnLocation,
        kSave,
        kShowAgain,
    };

    explicit ContactInfoDialog(OptionsRecord* record) : record_(record) {}

    int DoModal(ui::Window* owner = nullptr) { return ui::current().runModal(*this, owner); }

    ui::DialogTemplate dialogTemplate() const override;
    void onInit() override;
    void onCommand(int controlId, ui::Event event, int param) override;
    bool onClose(ui::CloseReason reason) override;

private:
    void accept();
    bool refuseBlank(int controlId, const std::string& text, const char* message);

    OptionsRecord* record_;
    LocationChoice location_{kLocation, kOwnLocation};
};

}  // namespace selvane::mailward
