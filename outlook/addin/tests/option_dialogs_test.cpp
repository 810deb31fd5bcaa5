// The option dialogs driven through the headless back end: what they show
// for a record, what OK and Cancel leave in it, and their messages.
#include <gtest/gtest.h>

#include <string>

#include "fake_outlook.h"
#include "options/contact_info_dialog.h"
#include "options/days_list.h"
#include "options/decrypt_password_dialog.h"
#include "options/default_options_dialog.h"
#include "options/encrypt_choices.h"
#include "options/message_options_dialog.h"
#include "options/options_store.h"
#include "options/warning_notices.h"
#include "selvane/platform/registry.h"

namespace selvane::mailward {
namespace {

namespace reg = platform::registry;
namespace choices = encrypt_choices;
using ui::DialogDriver;

// Captions by which the fake UI recognises each dialog and runs the handler scripted for it.
constexpr const char* kDefaultOptions = "Selvane - Default Options";
constexpr const char* kMessageOptions = "Selvane - Change encrypt options for this email";
constexpr const char* kContactInfo = "Selvane - Send Contact Information";

// Reads a string under kDefaultsKey in the current-user hive. The two marker strings make a failed
// comparison show whether the key or only the value was absent.
std::string Stored(std::string_view name) {
    reg::Key key;
    if (reg::Key::Open(reg::Root::CurrentUser, kDefaultsKey, reg::Access::Read, key) != platform::ERROR_SUCCESS) {
        return "<no key>";
    }
    std::string text;
    return key.ReadString(name, text) == platform::ERROR_SUCCESS ? text : "<missing>";
}

class OptionDialogs : public ::testing::Test {
protected:
    // Every dialog script and answer queued on the fake UI must have been used by the end of each
    // test, so a dialog that never opened fails the test.
    ~OptionDialogs() override { EXPECT_EQ(env.ui().pending(), 0u); }
    testing::OutlookEnvironment env;
};

// The list holds 16 entries. Positions 0–6 are 1–7 days, so "10" maps to 7 and "8" has no entry
// (-1). Position 15, "Perpetual", is stored as "-1".
TEST(DaysList, ItemsAndValues) {
    ASSERT_EQ(DaysItems().size(), 16u);
    EXPECT_EQ(DaysItems()[0].text, "1 Day");
    EXPECT_EQ(DaysItems()[6].text, "7 Days");
    const std::vector<std::pair<std::string, int>> cases{
        {"1", 0}, {"7", 6}, {"10", 7}, {"15", 8}, {"30", 9}, {"60", 10}, {"90", 11}, {"120", 12},
        {"180", 13}, {"365", 14}, {"-1", 15}, {"8", -1}, {"0", -1}, {"", -1}, {"many", -1},
    };
    for (const auto& [text, index] : cases) EXPECT_EQ(DaysIndexOf(text), index) << text;
    EXPECT_EQ(DaysTextOf(15), "-1");
    EXPECT_EQ(DaysTextOf(14), "365");
    EXPECT_EQ(DaysItems()[15].text, "Perpetual");
}

TEST_F(OptionDialogs, DefaultOptionsShowsTheRecord) {
    OptionsRecord record;
    record.encrypt = 1;
    record.decrypt = 0;
    record.boundToComputers = 0;
    record.addPassword = 1;
    record.body = 0;
    record.showContactDialog = 0;
    record.days = "8";
    // The handler only runs once DoModal below opens a dialog with this caption, so it has to be
    // queued before that call.
    env.ui().inDialog(kDefaultOptions, [](DialogDriver& d) {
        ui::Window& w = d.window();
        EXPECT_TRUE(w.isChecked(DefaultOptionsDialog::kEncrypt));
        EXPECT_FALSE(w.isChecked(DefaultOptionsDialog::kDecrypt));
        EXPECT_TRUE(w.isChecked(choices::kPasswordOnlyRadio));
        EXPECT_FALSE(w.isChecked(choices::kBindRadio));
        // The record chooses password-only (boundToComputers 0), and that disables the
        // extra-password box even though addPassword is 1.
        EXPECT_FALSE(w.isEnabled(choices::kAddPassword));
        EXPECT_TRUE(w.isChecked(choices::kAttachmentsOnlyRadio));
        EXPECT_FALSE(w.isChecked(DefaultOptionsDialog::kShowContactDialog));
        EXPECT_FALSE(w.isChecked(DefaultOptionsDialog::kEnableAllWarnings));
        EXPECT_EQ(w.itemCount(choices::kDays), 16);
        EXPECT_EQ(w.currentIndex(choices::kDays), -1);  // "8" is not in the list
        // Choosing binding makes the extra password available again.
        d.click(choices::kBindRadio);
        EXPECT_TRUE(w.isEnabled(choices::kAddPassword));
        d.click(ui::kIdCancel);
    });
    // DoModal returns the id of the button that ended the dialog.
    EXPECT_EQ(DefaultOptionsDialog(&record).DoModal(), ui::kIdCancel);
    EXPECT_EQ(record.accepted, 0);
    EXPECT_EQ(record.boundToComputers, 0);  // Cancel changes nothing
}

TEST_F(OptionDialogs, DefaultOptionsOkWritesEveryField) {
    OptionsRecord record;
    record.days = "8";
    record.showWordWarning = 0;
    record.showEncryptWarning = 0;
    record.showReplyWarning = 0;
    env.ui().inDialog(kDefaultOptions, [](DialogDriver& d) {
        d.click(DefaultOptionsDialog::kEncrypt);
        d.click(DefaultOptionsDialog::kDecrypt);
        d.click(choices::kAddPassword);
        d.click(choices::kAttachmentsOnlyRadio);
        d.click(DefaultOptionsDialog::kShowContactDialog);
        d.click(ui::kIdOk);
    });
    ASSERT_EQ(DefaultOptionsDialog(&record).DoModal(), ui::kIdOk);
    EXPECT_EQ(record.accepted, 1);
    EXPECT_EQ(record.encrypt, 1);
    EXPECT_EQ(record.decrypt, 0);
    EXPECT_EQ(record.boundToComputers, 1);
    EXPECT_EQ(record.addPassword, 1);
    EXPECT_EQ(record.attachments, 1);
    EXPECT_EQ(record.body, 0);
    EXPECT_EQ(record.showContactDialog, 0);
    EXPECT_EQ(record.days, "8");  // nothing chosen: the stored value stays
    // Enable All Warnings unchecked leaves the switches alone.
    EXPECT_EQ(record.showWordWarning, 0);

    // This run starts from the values the first OK wrote. Choosing password-only clears the
    // binding, and addPassword keeps its 1 while its box is disabled.
    env.ui().inDialog(kDefaultOptions, [](DialogDriver& d) {
        d.click(choices::kPasswordOnlyRadio);
        d.choose(choices::kDays, "30 Days");
        // With Enable All Warnings checked, OK sets all three warning switches to 1.
        d.click(DefaultOptionsDialog::kEnableAllWarnings);
        d.click(ui::kIdOk);
    });
    ASSERT_EQ(DefaultOptionsDialog(&record).DoModal(), ui::kIdOk);
    EXPECT_EQ(record.boundToComputers, 0);
    EXPECT_EQ(record.addPassword, 1);
    // The "30 Days" item is stored as the bare number.
    EXPECT_EQ(record.days, "30");
    EXPECT_EQ(record.showWordWarning, 1);
    EXPECT_EQ(record.showEncryptWarning, 1);
    EXPECT_EQ(record.showReplyWarning, 1);
}

// Reset asks for confirmation first. No leaves the form untouched, and Yes loads the built-in
// choices: encrypt off, decrypt on, binding, entire email, Perpetual, with the contact dialog and
// the warnings on.
TEST_F(OptionDialogs, DefaultOptionsResetAsksThenShowsTheBuiltInChoices) {
    OptionsRecord record;
    record.encrypt = 1;
    record.decrypt = 0;
    record.boundToComputers = 0;
    record.body = 0;
    record.showContactDialog = 0;
    record.days = "30";
    env.ui().inDialog(kDefaultOptions, [](DialogDriver& d) {
        d.click(DefaultOptionsDialog::kReset);  // answered No
        EXPECT_TRUE(d.window().isChecked(DefaultOptionsDialog::kEncrypt));
        d.click(DefaultOptionsDialog::kReset);  // answered Yes
        ui::Window& w = d.window();
        EXPECT_FALSE(w.isChecked(DefaultOptionsDialog::kEncrypt));
        EXPECT_TRUE(w.isChecked(DefaultOptionsDialog::kDecrypt));
        EXPECT_TRUE(w.isChecked(choices::kBindRadio));
        EXPECT_TRUE(w.isEnabled(choices::kAddPassword));
        EXPECT_FALSE(w.isChecked(choices::kAddPassword));
        EXPECT_TRUE(w.isChecked(choices::kEntireEmailRadio));
        EXPECT_EQ(w.itemText(choices::kDays, w.currentIndex(choices::kDays)), "Perpetual");
        EXPECT_TRUE(w.isChecked(DefaultOptionsDialog::kShowContactDialog));
        EXPECT_TRUE(w.isChecked(DefaultOptionsDialog::kEnableAllWarnings));
        d.click(ui::kIdCancel);
    });
    // Answers are used in order by the two confirmation boxes the two Reset clicks raise.
    env.ui().answer(ui::kAnswerNo).answer(ui::kAnswerYes);
    DefaultOptionsDialog(&record).DoModal();
    const ui::MessageBoxRecord& box = env.ui().messageBoxes().at(0);
    EXPECT_EQ(box.text, "Are you sure you want to reset the changes made\nto the Default options?");
    EXPECT_EQ(box.caption, "Selvane");
    EXPECT_EQ(box.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(box.icon, ui::Icon::Warning);
}

// One dialog per case: the caption to match, the error text expected, how to fill the form before
// OK, and how to run it with a null record.
struct MissingRecordCase {
    const char* caption;
    const char* message;
    std::function<void(DialogDriver&)> fill;
    std::function<int()> run;
};

TEST_F(OptionDialogs, ConfirmingWithoutARecordIsAnError) {
    // The contact dialog checks its fields on OK, so they are filled in order for OK to get past
    // those checks to the missing record.
    const auto fillContact = [](DialogDriver& d) {
        d.type(ContactInfoDialog::kFirstName, "Ada");
        d.type(ContactInfoDialog::kLastName, "Lovelace");
        d.type(ContactInfoDialog::kEmail, "ada@example.org");
    };
    const std::vector<MissingRecordCase> cases{
        {kDefaultOptions, "An error occurred. Error: 101", [](DialogDriver&) {},
         [] { return DefaultOptionsDialog(nullptr).DoModal(); }},
        {kContactInfo, "An error occurred. Error: 102", fillContact,
         [] { return ContactInfoDialog(nullptr).DoModal(); }},
        {kMessageOptions, "An error occurred. Error: 103", [](DialogDriver&) {},
         [] { return MessageOptionsDialog(nullptr).DoModal(); }},
    };
    for (const MissingRecordCase& c : cases) {
        env.ui().inDialog(c.caption, [&](DialogDriver& d) {
            c.fill(d);
            d.click(ui::kIdOk);
        });
        // The OK answer is paired with the error text this case expects.
        env.ui().answer(ui::kAnswerOk, c.message);
        // Even though OK was clicked, a null record makes DoModal report Cancel.
        EXPECT_EQ(c.run(), ui::kIdCancel) << c.message;
        const ui::MessageBoxRecord& box = env.ui().messageBoxes().back();
        EXPECT_EQ(box.icon, ui::Icon::Error) << c.message;
        EXPECT_EQ(box.caption, "Selvane") << c.message;
    }
}

TEST_F(OptionDialogs, MessageOptionsOkConfirmsAndTurnsTheEncryptSwitchOff) {
    OptionsRecord message;
    message.encrypt = 1;
    message.days = "30";
    env.ui().inDialog(kMessageOptions, [](DialogDriver& d) {
        EXPECT_TRUE(d.window().isChecked(choices::kBindRadio));
        // The stored "30" selects position 9, "30 Days".
        EXPECT_EQ(d.window().currentIndex(choices::kDays), 9);
        d.click(choices::kPasswordOnlyRadio);
        d.click(choices::kAttachmentsOnlyRadio);
        d.choose(choices::kDays, "Perpetual");
        d.click(ui::kIdOk);
    });
    ASSERT_EQ(MessageOptionsDialog(&message).DoModal(), ui::kIdOk);
    // Accepting sets optionsSet and accepted and clears encrypt. "Perpetual" is stored as "-1".
    EXPECT_EQ(message.optionsSet, 1);
    EXPECT_EQ(message.encrypt, 0);
    EXPECT_EQ(message.boundToComputers, 0);
    EXPECT_EQ(message.addPassword, 1);
    EXPECT_EQ(message.attachments, 1);
    EXPECT_EQ(message.body, 0);
    EXPECT_EQ(message.days, "-1");
    EXPECT_EQ(message.accepted, 1);

    // The close box acts as a cancel and clears optionsSet and accepted, both of which the
    // previous OK had set.
    env.ui().inDialog(kMessageOptions, [](DialogDriver& d) { d.pressCloseBox(); });
    MessageOptionsDialog(&message).DoModal();
    EXPECT_EQ(message.optionsSet, 0);
    EXPECT_EQ(message.accepted, 0);
}

TEST_F(OptionDialogs, MessageOptionsResetNeedsReadableDefaults) {
    OptionsRecord message;
    message.boundToComputers = 0;
    // No defaults stored yet: reading them writes the built-in ones, which is
    // not a plain read.
    env.ui().inDialog(kMessageOptions, [](DialogDriver& d) {
        // The first Reset is answered Yes, but reading the defaults reports error 101, so the form
        // keeps password-only.
        d.click(MessageOptionsDialog::kReset);
        EXPECT_TRUE(d.window().isChecked(choices::kPasswordOnlyRadio));
        // The failed first attempt left the built-in defaults stored, so this read succeeds and
        // shows binding and Perpetual (position 15).
        d.click(MessageOptionsDialog::kReset);
        EXPECT_TRUE(d.window().isChecked(choices::kBindRadio));
        EXPECT_EQ(d.window().currentIndex(choices::kDays), 15);
        d.click(ui::kIdCancel);
    });
    env.ui()
        .answer(ui::kAnswerYes, "Are you sure you want to reset the changes to\n the Default options?")
        .answer(ui::kAnswerOk, "ErrorCode: 101, Error while reading default values.")
        .answer(ui::kAnswerYes);
    MessageOptionsDialog(&message).DoModal();
    // The error box sits between the two confirmations. It uses the caption "Selvane-Error" and no
    // icon, unlike the Error-icon boxes raised for a missing record.
    const ui::MessageBoxRecord& error = env.ui().messageBoxes().at(1);
    EXPECT_EQ(error.caption, "Selvane-Error");
    EXPECT_EQ(error.icon, ui::Icon::None);
    EXPECT_EQ(Stored("EncDays"), "-1");
}

// Fields are checked first name, last name, email, then own location, and only the first blank one
// is reported. Whitespace counts as blank, so "  " fails the first-name check before the empty
// last name is reached.
TEST_F(OptionDialogs, ContactDialogChecksFieldsInOrder) {
    struct Case {
        const char* first;
        const char* last;
        const char* email;
        const char* own;  // null: "Home"
        const char* message;
        int focus;
    };
    const std::vector<Case> cases{
        {"", "Lovelace", "a@b.c", nullptr, "First Name cannot be blank", ContactInfoDialog::kFirstName},
        {"  ", "", "", nullptr, "First Name cannot be blank", ContactInfoDialog::kFirstName},
        {"Ada", "", "", nullptr, "Last Name cannot be blank", ContactInfoDialog::kLastName},
        {"Ada", "Lovelace", "", nullptr, "Email Address cannot be blank", ContactInfoDialog::kEmail},
        {"Ada", "Lovelace", "a@b.c", "", "Location cannot be blank", ContactInfoDialog::kOwnLocation},
    };
    for (const Case& c : cases) {
        OptionsRecord record;
        env.ui().inDialog(kContactInfo, [&](DialogDriver& d) {
            d.type(ContactInfoDialog::kFirstName, c.first);
            d.type(ContactInfoDialog::kLastName, c.last);
            d.type(ContactInfoDialog::kEmail, c.email);
            if (c.own != nullptr) {
                // Choosing "Other" is what makes the own-location field take part in the check.
                d.choose(ContactInfoDialog::kLocation, "Other");
                d.type(ContactInfoDialog::kOwnLocation, c.own);
            }
            d.click(ui::kIdOk);
            // A failed check keeps the dialog open and moves focus to the offending field, so
            // Cancel is needed to end it.
            EXPECT_FALSE(d.ended()) << c.message;
            EXPECT_EQ(d.window().focus(), c.focus) << c.message;
            d.click(ui::kIdCancel);
        });
        env.ui().answer(ui::kAnswerOk, c.message);
        EXPECT_EQ(ContactInfoDialog(&record).DoModal(), ui::kIdCancel);
        EXPECT_EQ(env.ui().messageBoxes().back().icon, ui::Icon::Warning);
        EXPECT_EQ(record.accepted, 0);
    }
}

// A stored location is matched to a list item ignoring case and surrounding spaces, so " office "
// selects and saves "Office". An unmatched value such as "Garage" goes into the own-location
// field, which is enabled only then.
TEST_F(OptionDialogs, ContactDialogShowsStoredDetails) {
    struct Case {
        std::string stored;
        int item;
        std::string ownText;
        std::string chosen;
    };
    const std::vector<Case> cases{
        {" office ", ContactInfoDialog::kLocation, "", "Office"},
        {"LAPTOP", ContactInfoDialog::kLocation, "", "Laptop"},
        {"Garage", ContactInfoDialog::kOwnLocation, "Garage", "Garage"},
    };
    for (const Case& c : cases) {
        OptionsRecord record;
        record.saveContact = 1;
        record.showContactDialog = 0;
        record.contactFirstName = "Ada";
        record.contactLastName = "Lovelace";
        record.contactEmail = "ada@example.org";
        record.contactLocation = c.stored;
        env.ui().inDialog(kContactInfo, [&](DialogDriver& d) {
            ui::Window& w = d.window();
            EXPECT_EQ(w.text(ContactInfoDialog::kFirstName), "Ada");
            EXPECT_EQ(w.text(ContactInfoDialog::kEmail), "ada@example.org");
            // With showContactDialog 0 the show-again box starts unchecked, and saveContact 1
            // checks the save box.
            EXPECT_FALSE(w.isChecked(ContactInfoDialog::kShowAgain));
            EXPECT_TRUE(w.isChecked(ContactInfoDialog::kSave));
            EXPECT_EQ(w.isEnabled(ContactInfoDialog::kOwnLocation), c.item == ContactInfoDialog::kOwnLocation);
            EXPECT_EQ(w.text(ContactInfoDialog::kOwnLocation), c.ownText);
            d.click(ui::kIdOk);
        });
        ASSERT_EQ(ContactInfoDialog(&record).DoModal(), ui::kIdOk) << c.stored;
        EXPECT_EQ(record.accepted, 1);
        EXPECT_EQ(record.saveContact, 1);
        EXPECT_EQ(record.showContactDialog, 0);
        EXPECT_EQ(record.contactLocation, c.chosen);
    }
}

// Without saveContact the stored details are ignored ("Stale" is not shown), the location starts
// at Home and show-again starts checked. OK then leaves saveContact 0 and showContactDialog 1
// whatever was clicked.
TEST_F(OptionDialogs, ContactDialogWithoutSavedDetailsStartsAtHomeAndAsksAgain) {
    OptionsRecord record;
    record.saveContact = 0;
    record.showContactDialog = 0;
    record.contactFirstName = "Stale";
    env.ui().inDialog(kContactInfo, [](DialogDriver& d) {
        ui::Window& w = d.window();
        EXPECT_EQ(w.text(ContactInfoDialog::kFirstName), "");
        EXPECT_TRUE(w.isChecked(ContactInfoDialog::kShowAgain));
        EXPECT_EQ(w.itemText(ContactInfoDialog::kLocation, w.currentIndex(ContactInfoDialog::kLocation)), "Home");
        d.type(ContactInfoDialog::kFirstName, " Ada ");
        d.type(ContactInfoDialog::kLastName, "Lovelace");
        d.type(ContactInfoDialog::kEmail, "ada@example.org");
        d.click(ContactInfoDialog::kShowAgain);
        d.click(ContactInfoDialog::kSave);  // not kept: always asked again
        d.click(ui::kIdOk);
    });
    ASSERT_EQ(ContactInfoDialog(&record).DoModal(), ui::kIdOk);
    // Typed names are trimmed: " Ada " is stored as "Ada".
    EXPECT_EQ(record.contactFirstName, "Ada");
    EXPECT_EQ(record.contactLocation, "Home");
    EXPECT_EQ(record.saveContact, 0);
    EXPECT_EQ(record.showContactDialog, 1);
}

// Each notice writes its switch under the defaults key as "TRUE" or "FALSE". The Word warning
// stores the box state however it closes, while the encrypt notice stores an unchecked box only on
// OK.
TEST_F(OptionDialogs, NoticesStoreTheirSwitchHoweverTheyClose) {
    struct Case {
        const char* caption;
        bool uncheck;
        bool closeBox;
        int expected;
    };
    const std::vector<Case> wordCases{
        {"Selvane - Microsoft Word Editor Warning", true, false, 0},
        {"Selvane - Microsoft Word Editor Warning", false, false, 1},
        {"Selvane - Microsoft Word Editor Warning", true, true, 0},
    };
    for (const Case& c : wordCases) {
        // The switch starts at 1 in each case, which shows as a checked box.
        int value = 1;
        env.ui().inDialog(c.caption, [&](DialogDriver& d) {
            EXPECT_TRUE(d.window().isChecked(WordWarningDialog::kAlwaysShow));
            if (c.uncheck) d.click(WordWarningDialog::kAlwaysShow);
            c.closeBox ? d.pressCloseBox() : d.click(ui::kIdOk);
        });
        WordWarningDialog(&value).DoModal();
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(Stored("ShowWordWarning"), c.expected == 1 ? "TRUE" : "FALSE");
    }
    const std::vector<Case> noticeCases{
        {"Selvane", true, false, 0},
        {"Selvane", false, false, 1},
        {"Selvane", true, true, 1},  // closed without OK: keeps coming
    };
    for (const Case& c : noticeCases) {
        int value = 1;
        env.ui().inDialog(c.caption, [&](DialogDriver& d) {
            if (c.uncheck) d.click(EncryptNoticeDialog::kAlwaysShow);
            c.closeBox ? d.pressCloseBox() : d.click(ui::kIdOk);
        });
        EncryptNoticeDialog(&value).DoModal();
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(Stored("ShowEncryptWarning"), c.expected == 1 ? "TRUE" : "FALSE");
    }
}

// A blank entry is still accepted, but it sets kBlankEntry and leaves the earlier password in
// place. The prompt comes from the record, with a built-in text when the record has none.
TEST_F(OptionDialogs, DecryptPasswordDialog) {
    DecryptPasswordRecord record;
    record.password = "earlier";
    record.prompt = "Enter the password for report.doc";
    env.ui().inDialog("Selvane - Password Protected Email", [](DialogDriver& d) {
        ui::Window& w = d.window();
        EXPECT_EQ(w.text(DecryptPasswordDialog::kPrompt), "Enter the password for report.doc");
        // Focus starts in the password field.
        EXPECT_EQ(w.focus(), DecryptPasswordDialog::kPassword);
        d.type(DecryptPasswordDialog::kPassword, "   ");
        d.click(ui::kIdOk);
    });
    ASSERT_EQ(DecryptPasswordDialog(&record).DoModal(), ui::kIdOk);
    EXPECT_EQ(record.accepted, 1);
    EXPECT_EQ(record.status, DecryptPasswordRecord::kBlankEntry);
    EXPECT_EQ(record.password, "earlier");

    env.ui().inDialog("Selvane - Password Protected Email", [](DialogDriver& d) {
        EXPECT_EQ(d.window().text(DecryptPasswordDialog::kPrompt), "Please enter a password to decrypt the email.");
        EXPECT_EQ(d.window().text(DecryptPasswordDialog::kPassword), "");
        d.type(DecryptPasswordDialog::kPassword, " s3cret ");
        d.click(ui::kIdOk);
    });
    DecryptPasswordRecord fresh;
    DecryptPasswordDialog(&fresh).DoModal();
    // Surrounding spaces are trimmed from the password, and a good entry sets status to 0.
    EXPECT_EQ(fresh.password, "s3cret");
    EXPECT_EQ(fresh.status, 0);

    env.ui().inDialog("Selvane - Password Protected Email", [](DialogDriver& d) { d.click(ui::kIdCancel); });
    // A nonzero status is set beforehand so the check below shows Cancel resetting it to 0.
    fresh.status = 5;
    EXPECT_EQ(DecryptPasswordDialog(&fresh).DoModal(), ui::kIdCancel);
    EXPECT_EQ(fresh.accepted, 0);
    EXPECT_EQ(fresh.status, 0);
}

}  // namespace
}  // namespace selvane::mailward
