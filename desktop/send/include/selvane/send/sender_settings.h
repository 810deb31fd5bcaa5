// What the send dialog keeps between showings, and where it sends: values in
// HKEY_LOCAL_MACHINE under "Software\Quorrin\Licensing".
//
//   RememberInformation  REG_DWORD  1 when the sender's details are remembered
//   SendCopyToEmail      REG_DWORD  1 when the sender gets a copy of each mail
//   FromName             REG_SZ     the sender's name (at most 99 characters)
//   FromEMail            REG_SZ     the sender's address (at most 99 characters)
//   SmtpHost             REG_SZ     the mail relay's host name or address; "localhost" when missing or empty
//   SmtpPort             REG_DWORD  the mail relay's TCP port; 25 when missing
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace selvane::send {

inline constexpr std::string_view kSettingsKeyPath = "Software\\Quorrin\\Licensing";
inline constexpr std::string_view kRememberValue = "RememberInformation";
inline constexpr std::string_view kSendCopyValue = "SendCopyToEmail";
inline constexpr std::string_view kFromNameValue = "FromName";
inline constexpr std::string_view kFromEmailValue = "FromEMail";
inline constexpr std::string_view kRelayHostValue = "SmtpHost";
inline constexpr std::string_view kRelayPortValue = "SmtpPort";

// The sender's name and address are kept to this many characters.
inline constexpr int kSenderTextLimit = 99;

struct SenderSettings {
    bool remember = false;
    bool sendCopy = false;
    std::string fromName;
    std::string fromEmail;
};

// The state the dialog opens with: `remember` as stored; the other fields only
// when it is on, otherwise left empty. Anything missing or unreadable counts
// as off or empty.
SenderSettings LoadSenderSettings();

// Writes "RememberInformation"; when it is on, also the copy flag, the name and
// the address (each text cut to kSenderTextLimit characters). With it off the
// other values stay as they were. Failures are not reported: remembering is a
// convenience that must never stop a send.
void StoreSenderSettings(const SenderSettings& settings);

struct RelaySettings {
    std::string host;
    std::uint32_t port = 0;
    // A port outside 1..65535 names no relay at all.
    bool usable() const { return port >= 1 && port <= 65535; }
};

RelaySettings LoadRelaySettings();

// `text` cut to at most `characters` UTF-8 characters, never inside one.
std::string CutToCharacters(std::string_view text, int characters);

}  // namespace selvane::send
