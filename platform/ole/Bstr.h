// BSTR: length-prefixed UTF-16 strings that may hold NUL characters, and their conversion to and from the
// ANSI code page, which is UTF-8 on this platform.
#pragma once
#include "platform/ole/Com.h"
#include <string>
#include <string_view>

BSTR SysAllocString(const OLECHAR* text);            // NUL-terminated source; null gives null
BSTR SysAllocStringLen(const OLECHAR* text, UINT length); // text may be null: room for length characters
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);                        // characters, 0 for null
UINT SysStringByteLen(BSTR text);

// ANSI (UTF-8) <-> BSTR. Lone surrogates become U+FFFD; invalid UTF-8 bytes become U+FFFD.
std::string AnsiFromBstr(BSTR text);
BSTR BstrFromAnsi(std::string_view text);
std::u16string Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::u16string_view text);
// Number of characters (code points) of an ANSI text.
size_t AnsiCharCount(std::string_view text);

// Owns one BSTR.
class OleString {
public:
    OleString() = default;
    explicit OleString(BSTR owned) : FText(owned) {}
    explicit OleString(std::string_view ansi) : FText(BstrFromAnsi(ansi)) {}
    OleString(const OleString&) = delete;
    OleString& operator=(const OleString&) = delete;
    OleString(OleString&& other) noexcept : FText(other.Detach()) {}
    OleString& operator=(OleString&& other) noexcept;
    ~OleString() { SysFreeString(FText); }
    BSTR Get() const { return FText; }
    BSTR Detach() { BSTR t = FText; FText = nullptr; return t; }
    std::string Ansi() const { return AnsiFromBstr(FText); }

private:
    BSTR FText = nullptr;
};
