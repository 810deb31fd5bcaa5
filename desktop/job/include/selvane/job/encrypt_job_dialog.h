// The program's main window: the files and folders to encrypt, the
// recipients chosen from the address book, password and access period, the
// output folder, and the Encrypt and Encrypt And Send buttons.
#pragma once

#include <string>
#include <vector>

#include "selvane/addressbook/contact_record.h"
#include "selvane/addressbook/store.h"
#include "selvane/dispatch/mail_dispatch.h"
#include "selvane/job/batch_run.h"
#include "selvane/job/job_settings.h"
#include "selvane/job/overwrite_question.h"
#include "selvane/ui/ui.h"

namespace selvane::job {

// What tests and tools may replace: the clock of the batch run's final pause
// and the SMTP send dialog.
struct JobWindowServices {
    SecondsClock clock = SystemSecondsClock();
    dispatch::SmtpDialogRunner smtpDialog = dispatch::DefaultSmtpDialogRunner();
};

class CEncryptJobDialog : public ui::Dialog {
public:
    enum ControlId : int {
        kInputsLabel = 1501,
        kInputs,
        kAddFiles,
        kAddFolder,
        kRemove,
        kIncludeSubfolders,
        kDeleteOriginals,
        kSelectOutput,
        kOutputLabel,
        kOutputFolder,
        kBrowse,
        kDaysLabel,
        kDays,
        kUsePassword,
        kPasswordLabel,
        kPassword,
        kConfirmLabel,
        kConfirm,
        kPasswordOnly,
        kContactsLabel,
        kContacts,
        kRecipientsLabel,
        kRecipients,
        kToRecipients,
        kToContacts,
        kAddressBook,
        kProgressFrame,
        kProgress,
        kStatus,
        kEncrypt,
        kEncryptAndSend,
        kExit,
    };
    static constexpr int kAboutItem = 0x0010;
    static constexpr int kPasswordCharacters = 16;
    // The file-type filter "All Files (*.*)", counted from 1.
    static constexpr int kAllFilesFilter = 5;
    static constexpr int kPixelsPerCharacter = 6;

    CEncryptJobDialog(addressbook::AddressBookStore& store, std::string caption,
                      JobWindowServices services = JobWindowServices());

    ui::DialogTemplate dialogTemplate() const override;
    void onInit() override;
    void onCommand(int controlId, ui::Event event, int param) override;
    bool onClose(ui::CloseReason reason) override;
    void onHelp() override;
    void onSystemMenu(int itemId) override;
    void onDestroy() override;

    // Program-wide state that outlives one job.
    OverwriteAnswer overwriteAnswer() const { return overwrite_; }
    bool sortDescending() const { return sortDescending_; }
    int fileTypeChoice() const { return fileTypeChoice_; }

private:
    void addFiles();
    void addFolder();
    void removeInputs();
    void chooseOutputFolder();
    void followOutputChoice();
    void followPasswordChoice();
    void selectDoubleClickedRow(int list, int row);
    void moveContacts(int from, int to);
    void sortList(int list, int column);
    void fillLists();
    void openAddressBook();
    bool runJob();
    void reset();
    void encrypt();
    void encryptAndSend();
    void showAbout();
    void openTutorial();

    void addInput(const std::string& entry);
    bool hasInput(const std::string& entry) const;
    void insertContact(int list, const addressbook::ContactRecord& contact);
    std::vector<addressbook::ContactRecord> recipientRows() const;
    JobSettings readSettings() const;
    static ProgressControls progressControls();
    int tell(std::string_view text, ui::Icon icon);

    addressbook::AddressBookStore& store_;
    std::string caption_;
    JobWindowServices services_;
    dispatch::MailDispatch dispatch_;
    OverwriteAnswer overwrite_ = OverwriteAnswer::Ask;
    bool sortDescending_ = false;
    int fileTypeChoice_ = kAllFilesFilter;
    int inputExtent_ = 0;
};

// Builds the window with its caption and runs it until the user leaves it.
int RunEncryptJobWindow(addressbook::AddressBookStore& store, const std::string& caption,
                        JobWindowServices services = JobWindowServices());

}  // namespace selvane::job
