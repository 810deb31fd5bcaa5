// The desktop program's contact record: five fixed fields with room for their
// longest value, copied by value into lists, dialogs and messages.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "selvane/addressbook/text_units.h"
#include "selvane/record/record_line.h"

namespace selvane::addressbook {

using record::FieldIndex;

// Text of at most MaxCharacters characters in a fixed buffer (NUL-terminated).
template <std::size_t MaxCharacters>
class FixedText {
public:
    static constexpr std::size_t kMaxCharacters = MaxCharacters;
    static constexpr std::size_t kCapacity = MaxCharacters * kMaxBytesPerCharacter;

    // Stores text when it fits; otherwise returns false and keeps the old value.
    bool assign(std::string_view text) {
        if (text.size() > kCapacity || characterCount(text) > kMaxCharacters) return false;
        bytes_.fill('\0');
        text.copy(bytes_.data(), text.size());
        length_ = static_cast<std::uint16_t>(text.size());
        return true;
    }
    std::string_view view() const { return {bytes_.data(), length_}; }
    std::string str() const { return std::string(view()); }
    const char* c_str() const { return bytes_.data(); }
    bool empty() const { return length_ == 0; }

    // The buffer past the text is always zero, so a whole-buffer comparison is exact.
    friend bool operator==(const FixedText&, const FixedText&) = default;

private:
    std::array<char, kCapacity + 1> bytes_{};
    std::uint16_t length_ = 0;
};

inline constexpr std::array<std::size_t, record::kFieldCount> kFieldLimits = {40, 40, 150, 12, 30};

struct ContactRecord {
    FixedText<40> firstName;
    FixedText<40> lastName;
    FixedText<150> email;
    FixedText<12> computerId;
    FixedText<30> location;

    std::string_view field(FieldIndex index) const;
    // False (field unchanged) when the text is longer than the field's limit.
    bool setField(FieldIndex index, std::string_view text);

    friend bool operator==(const ContactRecord&, const ContactRecord&) = default;
};

// A record from five texts; false when any is longer than its field allows.
bool makeRecord(ContactRecord& out, std::string_view firstName, std::string_view lastName,
                std::string_view email, std::string_view computerId, std::string_view location);

// The five fields joined by commas.
std::string recordLine(const ContactRecord& record);

// Same first name, last name, e-mail address and location, letter case
// counting: the entry dialogs allow only one such contact.
bool sameNameEmailAndLocation(const ContactRecord& a, const ContactRecord& b);

// Same Computer ID, e-mail address and location, letter case ignored: the
// import treats such records as the same contact.
bool sameComputerEmailAndLocation(const ContactRecord& a, const ContactRecord& b);

}  // namespace selvane::addressbook
