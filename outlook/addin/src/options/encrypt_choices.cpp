/*
 * Moves the shared encryption choices between an OptionsRecord and the controls named by the
 * ControlId values. Show and ShowBuiltIn set the controls, OnClicked keeps the extra-password box
 * in step with the binding radios, and Read writes the controls back. Init must run first so the
 * days list has items to select.
 */
#include "options/encrypt_choices.h"

#include "options/days_list.h"

namespace selvane::mailward::encrypt_choices {

namespace {

void ChooseBinding(ui::Window& window, bool bound, bool addPassword) {
    window.setChecked(kBindRadio, bound);
    window.setChecked(kPasswordOnlyRadio, !bound);
    // The box can be ticked only while bound; with password only it is cleared and disabled.
    window.setChecked(kAddPassword, bound && addPassword);
    window.setEnabled(kAddPassword, bound);
}

void ChooseContent(ui::Window& window, bool entireEmail) {
    window.setChecked(kEntireEmailRadio, entireEmail);
    window.setChecked(kAttachmentsOnlyRadio, !entireEmail);
}

}  // namespace

void Init(ui::Window& window) { FillDaysList(window, kDays); }

void Show(ui::Window& window, const OptionsRecord& record) {
    ChooseBinding(window, record.boundToComputers == 1, record.addPassword == 1);
    ChooseContent(window, record.attachments == 1 && record.body == 1);
    window.setCurrentIndex(kDays, DaysIndexOf(record.days));
}

void OnClicked(ui::Window& window, int controlId) {
    if (controlId == kBindRadio || controlId == kPasswordOnlyRadio) {
        window.setEnabled(kAddPassword, window.isChecked(kBindRadio));
    }
}

void Read(const ui::Window& window, OptionsRecord& record) {
    // Password only forces addPassword to 1. For example, a record with boundToComputers 0 and
    // addPassword 0 passed through Show then Read comes back with addPassword 1.
    if (window.isChecked(kPasswordOnlyRadio)) {
        record.boundToComputers = 0;
        record.addPassword = 1;
    } else {
        record.boundToComputers = 1;
        record.addPassword = window.isChecked(kAddPassword) ? 1 : 0;
    }
    record.attachments = 1;
    record.body = window.isChecked(kEntireEmailRadio) ? 1 : 0;
    if (const int day = window.currentIndex(kDays); day >= 0) record.days = DaysTextOf(day);
}

void ShowBuiltIn(ui::Window& window) {
    ChooseBinding(window, true, false);
    ChooseContent(window, true);
    window.setCurrentIndex(kDays, PerpetualIndex());
}

}  // namespace selvane::mailward::encrypt_choices
