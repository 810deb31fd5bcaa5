/*
 * Drives the encryption job window, where the user builds a list of input files and folders, sets
 * the output, password and days options, and moves contacts between the Contacts and Recipients
 * lists. Each row in those lists carries its ContactRecord as row data. On Encrypt, runJob checks
 * the entries, marks the chosen recipients in the store, reads the window into a JobSettings and
 * hands it to a BatchRun; the form is then cleared. Encrypt and Send lists the containers before
 * the run and passes them, with the recipients and settings, to the dispatch object. The overwrite
 * answer lives here and is shared by reference with each BatchRun.
 */
#include "selvane/job/encrypt_job_dialog.h"

#include <algorithm>
#include <cctype>

#include "selvane/addressbook/address_book_dialog.h"
#include "selvane/addressbook/guarded.h"
#include "selvane/addressbook/text_units.h"
#include "selvane/job/about_box.h"
#include "selvane/job/chosen_recipients.h"
#include "selvane/job/folder_scan.h"
#include "selvane/job/job_texts.h"
#include "selvane/job/output_naming.h"
#include "selvane/platform/module_path.h"
#include "selvane/platform/shell.h"

namespace selvane::job {

using addressbook::ContactRecord;

namespace {

// Both lists use these columns, and their order must match cellsOf and columnText.
const std::vector<ui::Column> kColumns = {{"First Name", 70}, {"Last Name", 70}, {"Email", 150}, {"Location", 100}};

std::vector<std::string> cellsOf(const ContactRecord& contact) {
    return {contact.firstName.str(), contact.lastName.str(), contact.email.str(), contact.location.str()};
}

// Column 3 and any other index give the location.
std::string_view columnText(const ContactRecord& contact, int column) {
    switch (column) {
        case 0: return contact.firstName.view();
        case 1: return contact.lastName.view();
        case 2: return contact.email.view();
        default: return contact.location.view();
    }
}

// Compares byte by byte after tolower, and a shorter text that is a prefix of the other sorts
// first. For example, "abc" against "ABD" gives -1, and "ab" against "abc" gives -1.
int compareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string trimmed(std::string_view text) { return std::string(addressbook::trimBlanks(text)); }

// For example, 9 containers give the count 9, then the first 7 paths one per line, then "...".
std::string folderWarning(const std::vector<FolderScanEntry>& containers) {
    std::string message(text::kFolderHasContainers);
    message.replace(message.find("%d"), 2, std::to_string(containers.size()));
    for (std::size_t i = 0; i < containers.size() && i < text::kContainersListed; ++i)
        message += containers[i].path + "\n";
    if (containers.size() > text::kContainersListed) message += "...";
    return message;
}

}  // namespace

CEncryptJobDialog::CEncryptJobDialog(addressbook::AddressBookStore& store, std::string caption,
                                     JobWindowServices services)
    : store_(store),
      caption_(std::move(caption)),
      services_(std::move(services)),
      dispatch_(services_.smtpDialog) {}

int CEncryptJobDialog::tell(std::string_view message, ui::Icon icon) {
    return ui::current().messageBox(message, text::kCaption, ui::Buttons::Ok, icon, &window());
}

void CEncryptJobDialog::onInit() {
    ui::Window& w = window();
    w.setChecked(kIncludeSubfolders, true);
    // Because the flag starts false, the first header click sorts descending.
    sortDescending_ = false;
    // MAPI stays loaded for the window's lifetime and is unloaded in onDestroy.
    dispatch_.LoadMapi(&w);
    // The About item comes with the template's system menu; the window's icons are the back end's.
    w.clearItems(kDays);
    for (const auto& entry : kDaysValidFor) w.addItem(kDays, entry.text);
    // Selects the last entry, "Perpetual", so a new window offers no time limit.
    w.setCurrentIndex(kDays, static_cast<int>(kDaysValidFor.size()) - 1);
    w.setCaption(caption_);
    w.setLimit(kPassword, kPasswordCharacters);
    w.setLimit(kConfirm, kPasswordCharacters);
    w.setColumns(kContacts, kColumns);
    w.setColumns(kRecipients, kColumns);
    fillLists();
}

void CEncryptJobDialog::onDestroy() { dispatch_.UnloadMapi(); }

void CEncryptJobDialog::onCommand(int controlId, ui::Event event, int param) {
    // Selects the clicked row, then moves every selected row of that list to the other list.
    if (event == ui::Event::DoubleClicked) {
        if (controlId != kContacts && controlId != kRecipients) return;
        selectDoubleClickedRow(controlId, param);
        moveContacts(controlId, controlId == kContacts ? kRecipients : kContacts);
        return;
    }
    if (event == ui::Event::HeaderClicked) {
        if (controlId == kContacts || controlId == kRecipients) sortList(controlId, param);
        return;
    }
    if (event == ui::Event::SelectionChanged) {
        // Remove is enabled only while an input is selected.
        if (controlId == kInputs) window().setEnabled(kRemove, !window().selectedIndices(kInputs).empty());
        return;
    }
    if (event != ui::Event::Clicked) return;
    switch (controlId) {
        case kAddFiles: addFiles(); break;
        case kAddFolder: addFolder(); break;
        case kRemove: removeInputs(); break;
        case kSelectOutput: followOutputChoice(); break;
        case kBrowse: chooseOutputFolder(); break;
        case kUsePassword: followPasswordChoice(); break;
        case kToRecipients: moveContacts(kContacts, kRecipients); break;
        case kToContacts: moveContacts(kRecipients, kContacts); break;
        case kAddressBook: openAddressBook(); break;
        case kEncrypt: encrypt(); break;
        case kEncryptAndSend: encryptAndSend(); break;
        case kExit: window().endDialog(kExit); break;
        default: break;
    }
}

// Escape must not throw away a job being put together; the close box leaves.
bool CEncryptJobDialog::onClose(ui::CloseReason reason) { return reason != ui::CloseReason::Escape; }

void CEncryptJobDialog::onHelp() { openTutorial(); }

void CEncryptJobDialog::onSystemMenu(int itemId) {
    if (itemId == kAboutItem) showAbout();
}

void CEncryptJobDialog::showAbout() {
    CAboutDialog about;
    ui::current().runModal(about, &window());
}

void CEncryptJobDialog::openTutorial() {
    platform::shell::OpenWithDefaultHandler(platform::ProgramFolder() + std::string(text::kTutorial));
}

// ---------------------------------------------------------------- inputs

bool CEncryptJobDialog::hasInput(const std::string& entry) const {
    // An exact, case-sensitive text match against every listed input.
    for (int i = window().itemCount(kInputs) - 1; i >= 0; --i)
        if (window().itemText(kInputs, i) == entry) return true;
    return false;
}

void CEncryptJobDialog::addInput(const std::string& entry) {
    window().addItem(kInputs, entry);
    // The scroll width grows to fit the longest entry added, for example 40 characters at
    // kPixelsPerCharacter each; removing entries does not shrink it.
    const int extent = static_cast<int>(addressbook::characterCount(entry)) * kPixelsPerCharacter;
    if (extent > inputExtent_) {
        inputExtent_ = extent;
        window().setHorizontalExtent(kInputs, inputExtent_);
    }
}

void CEncryptJobDialog::addFiles() {
    addressbook::runGuarded(&window(), [this] {
        ui::OpenFileRequest request;
        request.filter = std::string(text::kFileFilter);
        request.filterIndex = fileTypeChoice_;
        request.allowMultiple = true;
        request.owner = &window();
        const auto paths = ui::current().openFiles(request);
        if (!paths) return;
        // The chosen file type is remembered only when the dialog returned paths.
        fileTypeChoice_ = request.filterIndex;
        for (const std::string& path : *paths) {
            // The test finds ".qrn" anywhere in the path, not just at its end, so "/x/a.qrn.txt"
            // is refused as well.
            if (path.find(kContainerExtension) != std::string::npos) {
                tell(text::kAlreadyLocked, ui::Icon::Warning);
            } else if (hasInput(path)) {
                tell(path + std::string(text::kAlreadySelected), ui::Icon::None);
            } else {
                addInput(path);
            }
        }
    });
}

void CEncryptJobDialog::addFolder() {
    addressbook::runGuarded(&window(), [this] {
        const auto chosen = ui::current().browseFolder({std::string(text::kPickFolderToEncrypt), &window()});
        // A cancelled or empty choice adds nothing.
        if (!chosen || chosen->empty()) return;
        std::string folder = *chosen;
        // The trailing "/" marks a folder entry and makes the duplicate check compare like with
        // like.
        if (!IsFolderEntry(folder)) folder += '/';
        if (hasInput(folder)) {
            tell(folder + std::string(text::kAlreadySelected), ui::Icon::None);
            return;
        }
        CFolderScan everything;
        // This scan always includes sub-folders, so a folder is refused only when no file lies
        // anywhere below it; the container warning below follows the checkbox.
        everything.SetRoot(folder, true);
        everything.Scan("*.*", true, false);
        if (everything.entries().empty()) {
            tell(text::kFolderWithoutFiles, ui::Icon::Error);
            return;
        }
        CFolderScan containers;
        containers.SetRoot(folder, window().isChecked(kIncludeSubfolders));
        // Already-encrypted files are only reported: the folder is still added, and the run later
        // skips them.
        containers.Scan("*.qrn", true, false);
        if (!containers.entries().empty()) tell(folderWarning(containers.entries()), ui::Icon::Warning);
        addInput(folder);
    });
}

void CEncryptJobDialog::removeInputs() {
    const std::vector<int> selected = window().selectedIndices(kInputs);
    // Removing from the end of the returned list keeps the remaining indices valid when that list
    // is ascending.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) window().removeItem(kInputs, *it);
    window().setEnabled(kRemove, !window().selectedIndices(kInputs).empty());
}

// ---------------------------------------------------------------- options

void CEncryptJobDialog::followOutputChoice() {
    const bool chosen = window().isChecked(kSelectOutput);
    window().setEnabled(kBrowse, chosen);
    window().setEnabled(kOutputLabel, chosen);
}

void CEncryptJobDialog::chooseOutputFolder() {
    const auto chosen = ui::current().browseFolder({std::string(text::kPickOutputFolder), &window()});
    if (chosen && !chosen->empty()) {
        std::string folder = *chosen;
        if (!IsFolderEntry(folder)) folder += '/';
        window().setText(kOutputFolder, folder);
    }
}

void CEncryptJobDialog::followPasswordChoice() {
    const bool on = window().isChecked(kUsePassword);
    for (int id : {kPasswordOnly, kPasswordLabel, kPassword, kConfirmLabel, kConfirm}) window().setEnabled(id, on);
}

// ---------------------------------------------------------------- contacts

void CEncryptJobDialog::insertContact(int list, const ContactRecord& contact) {
    // Appends the row with the whole ContactRecord as its data, which moveContacts, sortList and
    // recipientRows read back with any_cast.
    window().insertRow(list, window().rowCount(list), cellsOf(contact), contact);
}

// A double-click selects the row it lands on, as a click would, unless that
// row is part of the selection already.
void CEncryptJobDialog::selectDoubleClickedRow(int list, int row) {
    if (row < 0 || row >= window().rowCount(list)) return;
    const std::vector<int> selected = window().selectedRows(list);
    if (std::find(selected.begin(), selected.end(), row) != selected.end()) return;
    for (int other : selected) window().setRowSelected(list, other, false);
    window().setRowSelected(list, row, true);
}

void CEncryptJobDialog::moveContacts(int from, int to) {
    addressbook::runGuarded(&window(), [&] {
        const std::vector<int> selected = window().selectedRows(from);
        for (int row : selected) {
            // All rows are copied to the target before any is removed, and removal runs in reverse
            // order so the indices in selected stay valid.
            const ContactRecord copy = std::any_cast<ContactRecord>(window().rowData(from, row));
            insertContact(to, copy);
        }
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) window().removeRow(from, *it);
    });
}

void CEncryptJobDialog::sortList(int list, int column) {
    // One flag serves both lists and all columns, so each header click flips the direction.
    // Clicking a Contacts header and then a Recipients header sorts the second list ascending.
    sortDescending_ = !sortDescending_;
    const bool descending = sortDescending_;
    window().sortRows(list, [column, descending](const std::any& a, const std::any& b) {
        const int order = compareNoCase(columnText(std::any_cast<const ContactRecord&>(a), column),
                                        columnText(std::any_cast<const ContactRecord&>(b), column));
        return descending ? -order : order;
    });
}

// Any rows moved to Recipients are dropped, and every contact starts again in Contacts.
void CEncryptJobDialog::fillLists() {
    window().clearRows(kContacts);
    window().clearRows(kRecipients);
    for (const ContactRecord& contact : store_.contacts()) insertContact(kContacts, contact);
}

void CEncryptJobDialog::openAddressBook() {
    // The job window is hidden while the address book runs, then its lists are refilled so any
    // edits made there show up.
    window().setWindowVisible(false);
    addressbook::runAddressBookDialog(store_, &window());
    window().setWindowVisible(true);
    fillLists();
}

std::vector<ContactRecord> CEncryptJobDialog::recipientRows() const {
    std::vector<ContactRecord> rows;
    for (int row = 0; row < window().rowCount(kRecipients); ++row)
        rows.push_back(std::any_cast<ContactRecord>(window().rowData(kRecipients, row)));
    return rows;
}

// ---------------------------------------------------------------- the job

JobSettings CEncryptJobDialog::readSettings() const {
    const ui::Window& w = window();
    JobSettings settings;
    // Inputs are read as listed; BatchRun trims each one before use.
    for (int i = 0; i < w.itemCount(kInputs); ++i) settings.inputs.push_back(w.itemText(kInputs, i));
    settings.includeSubfolders = w.isChecked(kIncludeSubfolders);
    settings.deleteOriginals = w.isChecked(kDeleteOriginals);
    // An output folder is taken only while its checkbox is on; otherwise the containers go beside
    // their files.
    if (w.isChecked(kSelectOutput)) settings.outputFolder = w.text(kOutputFolder);
    if (w.isChecked(kUsePassword))
        settings.passwordMode = w.isChecked(kPasswordOnly) ? PasswordMode::PasswordOnly : PasswordMode::WithComputerIds;
    // The password is read whatever the mode, and BatchRun passes it on only when the mode is not
    // None.
    settings.password = trimmed(w.text(kPassword));
    const int day = w.currentIndex(kDays);
    // Without a valid selection, days stays 0; runJob refuses an empty selection before this is
    // read.
    if (day >= 0 && day < static_cast<int>(kDaysValidFor.size()))
        settings.days = kDaysValidFor[static_cast<std::size_t>(day)].days;
    return settings;
}

bool CEncryptJobDialog::runJob() {
    ui::Window& w = window();
    // Reset before any check, so an early return leaves Ask, and encryptAndSend's Cancel test sees
    // only this run's answer.
    overwrite_ = OverwriteAnswer::Ask;
    if (w.itemCount(kInputs) == 0) {
        tell(text::kNoInputs, ui::Icon::Warning);
        return false;
    }
    const bool usePassword = w.isChecked(kUsePassword);
    if (usePassword) {
        const std::string password = trimmed(w.text(kPassword));
        const std::string confirmation = trimmed(w.text(kConfirm));
        // The trimmed texts are written back so the fields show exactly what is compared.
        w.setText(kPassword, password);
        w.setText(kConfirm, confirmation);
        if (password.empty()) {
            tell(text::kEnterPassword, ui::Icon::Error);
            w.setFocus(kPassword);
            return false;
        }
        if (confirmation.empty()) {
            tell(text::kConfirmPassword, ui::Icon::Error);
            w.setFocus(kConfirm);
            return false;
        }
        if (password != confirmation) {
            tell(text::kPasswordsDiffer, ui::Icon::Error);
            // A mismatch clears both fields so that both must be typed again.
            w.setText(kPassword, "");
            w.setText(kConfirm, "");
            w.setFocus(kPassword);
            return false;
        }
    }
    if (w.currentIndex(kDays) < 0) {
        tell(text::kSelectDays, ui::Icon::Warning);
        return false;
    }
    const std::vector<ContactRecord> rows = recipientRows();
    // A password with no recipients is allowed; the Computer-ID list is then just "0".
    if (rows.empty() && !usePassword) {
        tell(text::kNoRecipientNoPassword, ui::Icon::Warning);
        return false;
    }
    ChooseRecipients(store_, rows);
    // Builds the IDs from the store's chosen contacts, at most one per recipient row, followed by
    // a closing "0".
    const std::vector<std::string> computerIds = ComputerIdList(store_, rows.size());

    const JobSettings settings = readSettings();
    ui::WaitCursor wait;
    // overwrite_ is passed by reference, so the answer the run leaves behind is visible to
    // encryptAndSend.
    BatchRun run(settings, overwrite_, w, progressControls(), services_.clock);
    run.RunBatch(computerIds);
    return true;
}

void CEncryptJobDialog::reset() {
    ui::Window& w = window();
    w.clearItems(kInputs);
    w.setEnabled(kRemove, false);
    w.setText(kPassword, "");
    w.setText(kConfirm, "");
    w.setText(kOutputFolder, "");
    w.setChecked(kUsePassword, false);
    // Called after unchecking so that the password controls are disabled again.
    followPasswordChoice();
    w.setChecked(kPasswordOnly, false);
}

void CEncryptJobDialog::encrypt() {
    // The form is kept when runJob refuses the job.
    if (runJob()) reset();
}

void CEncryptJobDialog::encryptAndSend() {
    // Listed while the originals are still in place: after a run that
    // deleted them, a folder input would name no container at all.
    dispatch::ContainerList containers = dispatch::ListContainers(readSettings());
    // Nothing is sent, and the form is kept, when the job is refused or the run ended on Cancel.
    if (!runJob() || overwrite_ == OverwriteAnswer::Cancel) return;
    ui::WaitCursor wait;
    dispatch::DispatchRequest request;
    request.store = &store_;
    request.recipientRows = recipientRows();
    // Read again after runJob, whose password fields now hold the trimmed texts.
    request.settings = readSettings();
    request.owner = &window();
    request.containers = std::move(containers);
    dispatch_.Send(request);
    reset();
}

int RunEncryptJobWindow(addressbook::AddressBookStore& store, const std::string& caption, JobWindowServices services) {
    CEncryptJobDialog dialog(store, caption, std::move(services));
    return ui::current().runModal(dialog);
}

}  // namespace selvane::job
