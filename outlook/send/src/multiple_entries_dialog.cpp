// "Selvane - Address Book": several contacts share the recipient's address.
#include "messages.h"
#include "selvane/mailward/recipients.h"
#include "text_rules.h"

namespace selvane::mailsend {

namespace {

// Counts UTF-8 characters by counting every byte that is not a continuation byte (10xxxxxx). "é"
// is two bytes but counts once.
std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char byte : text) count += (byte & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// The first `characters` characters (UTF-8 sequences kept whole).
std::string FirstCharacters(const std::string& text, std::size_t characters) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The loop stops at the start of character number characters+1 and keeps what comes before
        // it, so "héllo" with 3 gives "hél". Shorter text comes back whole.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == characters) return text.substr(0, i);
    }
    return text;
}

std::string Shown(const char* stored, std::size_t longest) {
    const std::string value = Text(stored);
    const std::string trimmed = Trim(value);
    // The length is measured before trimming, but the cut is made on the trimmed text. A
    // 20-character value with longest 15 shows its first 14 characters.
    return CharacterCount(value) > longest ? FirstCharacters(trimmed, longest - 1) : trimmed;
}

}  // namespace

std::string CandidateRowText(const AddressBook::ContactInfo& contact) {
    // Tabs separate the three columns so they line up with the tab stops set in onInit.
    return Shown(contact.firstName, 15) + "\t" + Shown(contact.lastName, 22) + "\t" + Shown(contact.location, 15);
}

int CMultipleEntriesDialog::DoModal() { return ui::current().runModal(*this, parent_); }

ui::DialogTemplate CMultipleEntriesDialog::dialogTemplate() const {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.caption = "Selvane - Address Book";
    t.width = 236;
    t.height = 151;
    t.controls = {
        {kHeader, ControlKind::Static, "", {7, 7, 222, 26}},
        {kFirstNameCaption, ControlKind::Static, "First Name", {10, 36, 60, 8}},
        {kLastNameCaption, ControlKind::Static, "Last Name", {72, 36, 90, 8}},
        {kLocationCaption, ControlKind::Static, "Location", {165, 36, 60, 8}},
        {kList, ControlKind::CheckListBox, "", {7, 46, kListWidth, 78}, ui::kVScroll},
        {ui::kIdOk, ControlKind::Button, "OK", {124, 130, 50, 14}, ui::kDefault},
        {ui::kIdCancel, ControlKind::Button, "Cancel", {179, 130, 50, 14}},
    };
    return t;
}

void CMultipleEntriesDialog::onInit() {
    CTabbedCheckListBox list(window(), kList);
    list.ResetContent();
    // Tab stops at 2/7 and 5/7 of the list width line up the last-name and location columns.
    const int unit = kListWidth / 7;
    list.SetTabStops({2 * unit, 5 * unit});
    // The header names the first candidate's email, or is left empty when there are no candidates.
    const std::string email = candidates_.empty() ? std::string() : Text(candidates_.front()->email);
    window().setText(kHeader, "There are two or more entries found for - ' " + email + " " +
                                  "' in the Selvane Addresss Book. Please select all intended recipients and "
                                  "click 'OK':");
    for (const AddressBook::ContactInfo* candidate : candidates_) {
        // Every candidate starts checked.
        list.SetCheck(list.AddString(CandidateRowText(*candidate)), true);
    }
}

void CMultipleEntriesDialog::onCommand(int id, ui::Event event, int) {
    if (event != ui::Event::Clicked) return;
    if (id == ui::kIdCancel) {
        window().endDialog(ui::kIdCancel);
        return;
    }
    if (id != ui::kIdOk) return;
    CTabbedCheckListBox list(window(), kList);
    chosen_.clear();
    // Row i is taken as candidates_[i], which relies on rows staying in the order they were added.
    // The second bound keeps extra rows from indexing past the candidates.
    for (int i = 0; i < list.GetCount() && static_cast<std::size_t>(i) < candidates_.size(); ++i) {
        if (list.GetCheck(i)) chosen_.push_back(candidates_[static_cast<std::size_t>(i)]);
    }
    // If nothing is checked, a warning is shown and the dialog stays open.
    if (chosen_.empty()) {
        ShowMessage("You must select atleast one entry and then click 'OK'.", ui::Icon::Warning, &window());
        return;
    }
    window().endDialog(ui::kIdOk);
}

}  // namespace selvane::mailsend
