/*
 * Fixed tables of what each window kind offers: popup items in order with separators, toolbar
 * buttons with bitmap, tooltip and text flag, and the menu and help texts of every command. The
 * public functions hand out spans over these static arrays, so callers may keep them for the life
 * of the process. The texts are string literals, so their data() is null-terminated and can go
 * straight to the ANSI menu calls.
 */
#include "commands/command_table.h"

#include <array>

namespace selvane::mailward {

namespace {

using C = Command;
// A MenuEntry with no command is what InstallCommands turns into a separator.
constexpr MenuEntry kSeparator{std::nullopt};

// Help and About appear in no popup; InstallCommands puts them into Outlook's Help menu instead.
constexpr std::array<MenuEntry, 7> kMainPopup{{
    kSeparator, {C::EncryptNext}, {C::Decrypt}, {C::SendContact}, {C::SendTobrin}, kSeparator, {C::DefaultOptions},
}};
constexpr std::array<MenuEntry, 6> kComposePopup{{
    {C::Encrypt}, {C::ChangeOptions}, kSeparator, {C::SendContact}, {C::SendTobrin}, kSeparator,
}};
constexpr std::array<MenuEntry, 6> kReadPopup{{
    {C::EncryptNext}, {C::Decrypt}, kSeparator, {C::SendContact}, {C::SendTobrin}, kSeparator,
}};

// Only the first button of each toolbar sets showsText.
constexpr std::array<ButtonEntry, 4> kComposeButtons{{
    {C::Encrypt, 1045, "Click here to encrypt current message before sending", true},
    {C::ChangeOptions, 1048, "Click here to change your default encryption options for current message", false},
    {C::SendContact, 1050, "Click here to Send your contact information", false},
    {C::SendTobrin, 1049, "Click here to Send Tobrin", false},
}};
constexpr std::array<ButtonEntry, 4> kReadButtons{{
    {C::EncryptNext, 1052, "Click here to encrypt Next message before sending", true},
    {C::Decrypt, 1044, "Click here to decrypt current message", false},
    {C::SendContact, 1050, "Click here to send your contact information", false},
    {C::SendTobrin, 1049, "Click here to send Tobrin", false},
}};
constexpr std::array<ButtonEntry, 5> kMainButtons{{
    {C::EncryptNext, 1052, "Click here to encrypt Next message before sending", true},
    {C::Decrypt, 1044, "Click here to Decrypt selected message", false},
    {C::SendContact, 1050, "Click here to send my contact information", false},
    {C::SendTobrin, 1049, "Click here to send Tobrin", false},
    {C::DefaultOptions, 1046, "Click here to set default encryption options", false},
}};

struct Texts {
    std::string_view menu;
    std::string_view help;
};

// Indexed by the Command value, so rows must stay in the enum's order: Command::Decrypt is 3 and
// picks the fourth row, "&Decrypt".
constexpr std::array<Texts, kCommandCount> kTexts{{
    {"&Encrypt", "Selvane: Encrypt"},
    {"&Change Encrypt Options for this email", "Change Selvane Encrypt Options for this email"},
    {"&Encrypt next email", "Selvane: Encrypt next email"},
    {"&Decrypt", "Selvane: Decrypt"},
    {"Send Contact &Information", "Send Contact Information"},
    {"Send &Tobrin", "Send Tobrin"},
    {"Default &Options", "Selvane: Default Options"},
    {"Selvane &Help", "Selvane Help"},
    {"A&bout Selvane", "About Selvane"},
}};

}  // namespace

std::span<const MenuEntry> PopupEntries(WindowKind kind) {
    switch (kind) {
        case WindowKind::Main: return kMainPopup;
        case WindowKind::Compose: return kComposePopup;
        case WindowKind::Read: return kReadPopup;
        case WindowKind::None: break;
    }
    // WindowKind::None gets an empty span, so nothing is installed for it.
    return {};
}

std::span<const ButtonEntry> ToolbarButtons(WindowKind kind) {
    switch (kind) {
        case WindowKind::Main: return kMainButtons;
        case WindowKind::Compose: return kComposeButtons;
        case WindowKind::Read: return kReadButtons;
        case WindowKind::None: break;
    }
    return {};
}

// There is no bounds check, so command must be one of the enum's nine values.
std::string_view MenuText(Command command) { return kTexts[static_cast<std::size_t>(command)].menu; }

std::string_view HelpText(Command command) { return kTexts[static_cast<std::size_t>(command)].help; }

}  // namespace selvane::mailward
