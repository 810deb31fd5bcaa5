/*
 * Reads and writes the send dialog's values under the settings key: the sender's details, kept
 * only while remembering is on, and the relay's host and port. CutToCharacters bounds the name and
 * address both when they are read back and when they are written.
 */
#include "selvane/send/sender_settings.h"

#include "settings_key.h"
#include "selvane/smtp/smtp_connection.h"

namespace selvane::send {

namespace reg = platform::registry;

namespace {

// Only a readable DWORD equal to exactly 1 counts as on; 0, 2 or a missing value read as off.
bool ReadFlag(const reg::Key& key, std::string_view name) {
    std::uint32_t value = 0;
    return key.ReadDword(name, value) == platform::ERROR_SUCCESS && value == 1;
}

std::string ReadSenderText(const reg::Key& key, std::string_view name) {
    std::string text;
    if (key.ReadString(name, text) != platform::ERROR_SUCCESS) return {};
    // A hand-edited value may be longer than the dialog lets anyone type.
    return CutToCharacters(text, kSenderTextLimit);
}

// Bytes of the character that starts `text`; a byte that does not start a
// well-formed sequence counts as a character of its own.
std::size_t CharacterSize(std::string_view text) {
    // Lead bytes 0xC2–0xDF start 2-byte sequences, 0xE0–0xEF 3-byte and 0xF0–0xF4 4-byte; ASCII,
    // stray continuation bytes, 0xC0, 0xC1 and anything above 0xF4 count as one.
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t expected = lead > 0xF4 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
    // A sequence cut short by the end of the text, or with a byte that is not 10xxxxxx, also
    // counts as one byte.
    if (expected > text.size()) return 1;
    for (std::size_t i = 1; i < expected; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
    return expected;
}

}  // namespace

// Counts characters, not bytes: "aéb" cut to 2 gives "aé", 3 bytes. A count of 0 or less gives "".
std::string CutToCharacters(std::string_view text, int characters) {
    std::size_t end = 0;
    for (int counted = 0; end < text.size() && counted < characters; ++counted)
        end += CharacterSize(text.substr(end));
    return std::string(text.substr(0, end));
}

SenderSettings LoadSenderSettings() {
    SenderSettings settings;
    reg::Key key;
    if (!OpenSettingsKey(key)) return settings;
    settings.remember = ReadFlag(key, kRememberValue);
    // With remembering off, the other stored values are not read at all, so the dialog opens with
    // them empty.
    if (!settings.remember) return settings;
    settings.sendCopy = ReadFlag(key, kSendCopyValue);
    settings.fromName = ReadSenderText(key, kFromNameValue);
    settings.fromEmail = ReadSenderText(key, kFromEmailValue);
    return settings;
}

void StoreSenderSettings(const SenderSettings& settings) {
    reg::Key key;
    if (!OpenSettingsKey(key)) return;
    key.WriteDword(kRememberValue, settings.remember ? 1 : 0);
    // Turning remembering off writes only the flag; the old copy flag, name and address stay in
    // the registry but are no longer loaded.
    if (!settings.remember) return;
    key.WriteDword(kSendCopyValue, settings.sendCopy ? 1 : 0);
    key.WriteString(kFromNameValue, CutToCharacters(settings.fromName, kSenderTextLimit));
    key.WriteString(kFromEmailValue, CutToCharacters(settings.fromEmail, kSenderTextLimit));
}

RelaySettings LoadRelaySettings() {
    RelaySettings relay{smtp::CSMTPConnection::kDefaultRelayHost, smtp::CSMTPConnection::kDefaultRelayPort};
    reg::Key key;
    if (!OpenSettingsKey(key)) return relay;
    std::string host;
    // An empty host value keeps the default rather than naming no host.
    if (key.ReadString(kRelayHostValue, host) == platform::ERROR_SUCCESS && !host.empty()) relay.host = host;
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    // A first query only checks that the port value exists, so a missing value keeps the default
    // port.
    if (key.QueryValue(kRelayPortValue, &type, nullptr, &size) == platform::ERROR_SUCCESS) {
        // A port value that is there but unreadable must not quietly send elsewhere.
        std::uint32_t port = 0;
        relay.port = key.ReadDword(kRelayPortValue, port) == platform::ERROR_SUCCESS ? port : 0;
    }
    return relay;
}

}  // namespace selvane::send
