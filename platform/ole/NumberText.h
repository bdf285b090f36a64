// Small pieces of number reading shared by the platform's text-to-integer conversions.
#pragma once
#include <cstdint>
#include <string_view>

namespace NumberText {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

inline std::string_view TrimLeadingBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

inline std::string_view TrimTrailingBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Removes a leading '+' or '-'; true when it was '-'.
inline bool TakeSign(std::string_view& text) {
    if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
}

// Removes a prefix compared without regard to ASCII case; true when it was there.
inline char LowerAsciiLetter(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

inline bool TakePrefix(std::string_view& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (LowerAsciiLetter(text[i]) != LowerAsciiLetter(prefix[i])) return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

// Reads a non-empty run of digits of the base (10 or 16) that makes up the whole text. False when a
// character is not a digit or the value exceeds limit; the loop stops as soon as it does.
inline bool ParseDigits(std::string_view text, unsigned base, uint64_t limit, uint64_t& value) {
    if (text.empty()) return false;
    value = 0;
    for (const char c : text) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = unsigned(c - '0');
        } else if (base == 16 && LowerAsciiLetter(c) >= 'a' && LowerAsciiLetter(c) <= 'f') {
            digit = unsigned(LowerAsciiLetter(c) - 'a' + 10);
        } else {
            return false;
        }
        if (digit > limit || value > (limit - digit) / base) return false;
        value = value * base + digit;
    }
    return true;
}

}  // namespace NumberText
