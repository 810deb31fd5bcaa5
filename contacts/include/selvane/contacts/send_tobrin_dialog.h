// The invitation dialog: the user's own name and address go to the maker's
// invitation web form, which tells a correspondent how to get Tobrin.
#pragma once

#include <string>

#include "selvane/contacts/stored_contact_info.h"
#include "selvane/ui/ui.h"

namespace selvane::contacts {

class CSendTobrinDialog : public ui::Dialog {
public:
    enum ControlId : int {
        kFirstName = 1101,
        kLastName,
        kEmail,
        kSave,
    };

    // `captionWord` starts the caption and titles the messages ("Selvane");
    // `formAddress` is the invitation form's base address (see InvitationFormAddress()).
    CSendTobrinDialog(std::string captionWord, std::string formAddress);

    int DoModal(ui::Window* owner = nullptr);

    ui::DialogTemplate dialogTemplate() const override;
    void onInit() override;
    void onCommand(int controlId, ui::Event event, int param) override;

private:
    void onOk();

    std::string captionWord_;
    std::string formAddress_;
    StoredContactInfo stored_;  // its location is written back unchanged
};

}  // namespace selvane::contacts
