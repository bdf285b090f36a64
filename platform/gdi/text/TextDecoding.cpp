/*
 * Decodes UTF-8 strictly, one sequence at a time, stepping forward by the length each sequence
 * reports. Both public functions share that decoder: one collects code points and lets
 * replacements stand in for bad bytes, the other stops at the first bad sequence. Since a step is
 * at least one byte, both loops end.
 */
#include "platform/gdi/text/TextDecoding.h"

namespace text {
namespace {

struct Decoded {
    char32_t CodePoint;
    size_t Length;   // bytes consumed, at least 1
    bool Valid;
};

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// One sequence at `at`; an invalid one consumes as much as is a valid prefix, at least one byte.
Decoded DecodeOne(std::string_view bytes, size_t at) {
    const unsigned char lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) return {lead, 1, true};
    size_t length;
    char32_t codePoint;
    unsigned char lowest = 0x80, highest = 0xBF;   // allowed range of the second byte
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII; they reach
    // the final branch, as do stray continuation bytes and leads above 0xF4.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) lowest = 0xA0;    // overlong
        if (lead == 0xED) highest = 0x9F;   // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0) lowest = 0x90;    // overlong
        if (lead == 0xF4) highest = 0x8F;   // above U+10FFFF
    } else {
        return {ReplacementCharacter, 1, false};
    }
    for (size_t i = 1; i < length; ++i) {
        if (at + i >= bytes.size()) return {ReplacementCharacter, i, false};
        const unsigned char next = static_cast<unsigned char>(bytes[at + i]);
        const bool inRange = i == 1 ? (next >= lowest && next <= highest) : IsContinuation(next);
        // The offending byte is not consumed: E2 41 yields U+FFFD, then 'A'.
        if (!inRange) return {ReplacementCharacter, i, false};
        // E2 82 AC builds up as 0x2, 0x82, 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return {codePoint, length, true};
}

}  // namespace

std::vector<char32_t> DecodeAnsiText(std::string_view bytes) {
    std::vector<char32_t> codePoints;
    // No sequence yields more than one code point per byte, so this never reallocates.
    codePoints.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        const Decoded one = DecodeOne(bytes, at);
        codePoints.push_back(one.CodePoint);
        at += one.Length;
    }
    return codePoints;
}

bool IsValidUtf8(std::string_view bytes) {
    for (size_t at = 0; at < bytes.size();) {
        const Decoded one = DecodeOne(bytes, at);
        // Tests the flag, not the code point, because a properly encoded U+FFFD is valid.
        if (!one.Valid) return false;
        at += one.Length;
    }
    return true;
}

}  // namespace text
