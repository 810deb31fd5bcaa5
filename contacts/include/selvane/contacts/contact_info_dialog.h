// The dialog in which users enter their own contact details and hand them,
// with this computer's Computer ID, to the maker's contact web form.
#pragma once

#include <string>

#include "selvane/contacts/stored_contact_info.h"
#include "selvane/ui/ui.h"

namespace selvane::contacts {

class CContactInfoDialog : public ui::Dialog {
public:
    enum ControlId : int {
        kFirstName = 1001,
        kLastName,
        kEmail,
        kLocation,
        kOwnLocation,
        kSave,
    };
    enum LocationChoice : int { kHome = 0, kOffice, kLaptop, kOther };

    // `captionWord` is the program's name ("Selvane" or "Tobrin"): it starts the
    // dialog's caption and titles every message. `formAddress` is the web
    // form's base address (see ContactFormAddress()).
    CContactInfoDialog(std::string captionWord, std::string formAddress);

    // Runs the dialog modally through the current back end.
    int DoModal(ui::Window* owner = nullptr);

    ui::DialogTemplate dialogTemplate() const override;
    void onInit() override;
    void onCommand(int controlId, ui::Event event, int param) override;

private:
    void showStored(const StoredContactInfo& stored);
    void chooseLocation(int choice);
    void onOk();

    std::string captionWord_;
    std::string formAddress_;
};

}  // namespace selvane::contacts
