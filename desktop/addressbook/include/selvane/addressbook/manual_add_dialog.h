// "Manually Add A Contact": enters one new contact, checks it and appends it
// to the address book and its file at once.
#pragma once

#include <optional>

#include "selvane/addressbook/contact_record.h"
#include "selvane/addressbook/store.h"
#include "selvane/ui/ui.h"

namespace selvane::addressbook {

class CManualAddDialog : public ui::Dialog {
public:
    static constexpr std::string_view kCaption = "Selvane - Manually Add A Contact";
    enum ControlId : int { kSave = 1201, kClear = 1202, kClose = 1203 };

    // With a record, the four text fields open filled with its values and the
    // location list shows the entry its location names ("Other" for others).
    explicit CManualAddDialog(AddressBookStore& store, std::optional<ContactRecord> prefill = std::nullopt)
        : store_(store), prefill_(prefill) {}

    ui::DialogTemplate dialogTemplate() const override;
    void onInit() override;
    void onCommand(int controlId, ui::Event event, int param) override;
    bool onClose(ui::CloseReason reason) override;

private:
    void save();

    AddressBookStore& store_;
    std::optional<ContactRecord> prefill_;
};

}  // namespace selvane::addressbook
