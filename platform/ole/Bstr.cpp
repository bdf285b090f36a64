// BSTR storage and the ANSI (UTF-8) conversions.
// A BSTR points just after a 32-bit byte count and is followed by a NUL character that the count leaves
// out, so it can be passed where a NUL-terminated text is expected and still hold NULs of its own.
#include "platform/ole/Bstr.h"
#include <cstdlib>
#include <cstring>

namespace {

using ByteCount = uint32_t;
// Larger texts are refused rather than allocated: no script or file this platform reads needs them.
constexpr uint64_t MaxBstrBytes = 0x7FFFFFF0u;
constexpr char32_t ReplacementCharacter = 0xFFFD;

// Steps back from the characters to the byte count. That address is also the start of the malloc
// block, which is why SysFreeString can hand it to free. The text must be non-null and come from
// SysAllocStringLen.
ByteCount* PrefixOf(BSTR text) {
    return reinterpret_cast<ByteCount*>(reinterpret_cast<char*>(text) - sizeof(ByteCount));
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Picks the shortest form for the value, so U+20AC takes the three-byte branch and comes out as E2
// 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += char16_t(c);
    } else {
        // The remaining 20 bits are split into two halves of ten: U+1F600 leaves 0xF600, which
        // gives D83D and DE00.
        c -= 0x10000;
        out += char16_t(0xD800 + (c >> 10));
        out += char16_t(0xDC00 + (c & 0x3FF));
    }
}

// Decodes the UTF-8 sequence at text[pos], advancing pos. A byte that does not start a well-formed
// sequence (overlong forms, encoded surrogates and values above U+10FFFF included) becomes one U+FFFD.
char32_t DecodeUtf8(std::string_view text, size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t value = 0;
    // Smallest value that needs a sequence of this length. It exposes overlong forms: C0 80
    // decodes to 0, below 0x80, and is refused.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return ReplacementCharacter;
    }
    // A sequence cut off by the end of the text consumes its lead byte alone, so a final E2 82
    // yields two replacement characters.
    if (text.size() - pos < size_t(length)) {
        ++pos;
        return ReplacementCharacter;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + size_t(i)]);
        // The byte that breaks the sequence is not consumed, since it may start a character
        // itself: E2 41 42 decodes to U+FFFD, then A and B.
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return ReplacementCharacter;
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++pos;
        return ReplacementCharacter;
    }
    pos += size_t(length);
    return value;
}

}  // namespace

// Lays out count, characters and terminator in one block: three characters take 4 + 6 + 2 = 12
// bytes and the stored count is 6. Returns null when the text exceeds MaxBstrBytes or malloc
// fails; otherwise the caller frees the result with SysFreeString.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    // Widened before multiplying, so a huge length cannot wrap round and slip under the limit.
    const uint64_t bytes = uint64_t(length) * sizeof(OLECHAR);
    if (bytes > MaxBstrBytes) return nullptr;
    auto* block = static_cast<char*>(std::malloc(sizeof(ByteCount) + bytes + sizeof(OLECHAR)));
    if (block == nullptr) return nullptr;
    const auto byteCount = ByteCount(bytes);
    std::memcpy(block, &byteCount, sizeof byteCount);
    auto* chars = reinterpret_cast<OLECHAR*>(block + sizeof(ByteCount));
    if (text != nullptr) {
        std::memcpy(chars, text, bytes);
    } else {
        std::memset(chars, 0, bytes);
    }
    chars[length] = 0;
    return chars;
}

BSTR SysAllocString(const OLECHAR* text) {
    if (text == nullptr) return nullptr;
    return SysAllocStringLen(text, UINT(std::char_traits<OLECHAR>::length(text)));
}

void SysFreeString(BSTR text) {
    if (text != nullptr) std::free(PrefixOf(text));
}

// The count is in bytes and is read from the prefix, so NULs inside the text do not shorten it.
UINT SysStringByteLen(BSTR text) { return text == nullptr ? 0 : *PrefixOf(text); }

UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(OLECHAR); }

std::string Utf8FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // Reverses the split in AppendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra increment below skips the low half, which would otherwise be
            // taken for a lone surrogate.
            AppendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendUtf8(out, ReplacementCharacter);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

std::u16string Utf16FromUtf8(std::string_view text) {
    std::u16string out;
    // Enough for the whole result, as no UTF-8 sequence yields more UTF-16 units than it has
    // bytes.
    out.reserve(text.size());
    // DecodeUtf8 moves pos forward by at least one byte even on bad input, so the loop ends.
    for (size_t pos = 0; pos < text.size();) AppendUtf16(out, DecodeUtf8(text, pos));
    return out;
}

std::string AnsiFromBstr(BSTR text) {
    return Utf8FromUtf16(std::u16string_view(text == nullptr ? u"" : text, SysStringLen(text)));
}

// An empty text gives an empty, non-null BSTR; null means the text was too long or memory ran out.
BSTR BstrFromAnsi(std::string_view text) {
    const std::u16string wide = Utf16FromUtf8(text);
    if (wide.size() > UINT32_MAX) return nullptr;
    return SysAllocStringLen(wide.data(), UINT(wide.size()));
}

// Counts what DecodeUtf8 returns, so each rejected byte counts as one, and a character above
// U+FFFF counts once although SysStringLen would report two.
size_t AnsiCharCount(std::string_view text) {
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); ++count) DecodeUtf8(text, pos);
    return count;
}

OleString& OleString::operator=(OleString&& other) noexcept {
    // Without this test a self-move would free the text and then keep the dangling pointer.
    if (this != &other) {
        SysFreeString(FText);
        FText = other.Detach();
    }
    return *this;
}
