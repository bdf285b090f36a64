// Formatting, integer text, ASCII case folding and the check of automation statuses.
#include "platform/vcl/SysUtils.h"
#include "platform/ole/Bstr.h"
#include "platform/ole/ErrorInfo.h"
#include "platform/ole/NumberText.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <limits>

namespace {

using namespace NumberText;

// Bytes outside the ASCII letters pass through unchanged, whatever the locale.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c; }

// The system's text as a message: without the trailing blanks, control characters and full stops.
std::string TrimmedMessage(std::string text) {
    while (!text.empty()) {
        // Read as unsigned, so bytes above 127 count as text and not as control characters.
        const auto last = static_cast<unsigned char>(text.back());
        if (last > ' ' && last != '.') break;
        text.pop_back();
    }
    return text;
}

// Takes the thread's pending error record, if there is one, as its description, source and help file.
struct TPendingError {
    bool Present = false;
    std::string Description, Source, HelpFile;
    DWORD HelpContext = 0;
};

// GetErrorInfo removes the record from the thread and hands over a reference, which is why it is
// released below and why a second call would not find the same record again.
TPendingError TakePendingError() {
    TPendingError pending;
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || info == nullptr) return pending;
    using TGetter = HRESULT (IErrorInfo::*)(BSTR*);
    auto read = [info](TGetter getter) {
        BSTR text = nullptr;
        const HRESULT status = (info->*getter)(&text);
        OleString owned(text);
        // A getter that fails leaves its field empty without spoiling the others.
        return SUCCEEDED(status) ? owned.Ansi() : std::string();
    };
    pending.Description = read(&IErrorInfo::GetDescription);
    pending.Source = read(&IErrorInfo::GetSource);
    pending.HelpFile = read(&IErrorInfo::GetHelpFile);
    info->GetHelpContext(&pending.HelpContext);
    info->Release();
    pending.Present = true;
    return pending;
}

}  // namespace

// Formats twice: once to measure, once to write. The first pass uses up its argument list, hence
// the copy. A failed or empty measurement gives an empty string.
std::string Format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        text.resize(size_t(length));
        // The length excludes the terminating zero, so the extra 1 lets it land on the string's
        // own terminator.
        std::vsnprintf(text.data(), size_t(length) + 1, format, arguments);
    }
    va_end(arguments);
    return text;
}

// The sign comes before the prefix, so "-$10" gives -16. On failure value is left untouched.
bool TryStrToInt(const std::string& text, int32_t& value) {
    std::string_view rest = TrimLeadingBlanks(text);
    const bool negative = TakeSign(rest);
    const bool hex = TakePrefix(rest, "$") || TakePrefix(rest, "0x");
    // The negative range reaches one further, to 2147483648. The negation below is done in 64 bits
    // so that this lowest value does not overflow.
    const uint64_t limit = uint64_t(std::numeric_limits<int32_t>::max()) + (negative ? 1 : 0);
    uint64_t magnitude = 0;
    if (!ParseDigits(rest, hex ? 16 : 10, limit, magnitude)) return false;
    value = int32_t(negative ? -int64_t(magnitude) : int64_t(magnitude));
    return true;
}

int32_t StrToInt(const std::string& text) {
    int32_t value = 0;
    if (!TryStrToInt(text, value)) throw EConvertError(Format("'%s' is not a valid integer value", text.c_str()));
    return value;
}

std::string AnsiLowerCase(std::string text) {
    for (char& c : text) c = LowerAscii(c);
    return text;
}

std::string AnsiUpperCase(std::string text) {
    for (char& c : text) c = UpperAscii(c);
    return text;
}

// Folding to lower case decides the order around punctuation: '_' (95) sorts before 'b' (98), so
// "a_" comes before "aB". When one text is a prefix of the other, the shorter comes first.
int AnsiCompareText(const std::string& a, const std::string& b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(LowerAscii(a[i]));
        const auto y = static_cast<unsigned char>(LowerAscii(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool AnsiSameText(const std::string& a, const std::string& b) { return AnsiCompareText(a, b) == 0; }

// Success codes come back unchanged and leave the thread's error record alone. A failing status
// consumes it, even if only its source or help file is of use.
int32_t OleCheck(int32_t status) {
    if (status >= 0) return status;
    const TPendingError pending = TakePendingError();
    std::string message = pending.Description;
    if (message.empty()) message = TrimmedMessage(SysErrorMessage(status));
    // The cast gives the unsigned form that the hexadecimal format expects: status -2147467259
    // reads "OLE error 80004005".
    if (message.empty()) message = Format("OLE error %.8x", unsigned(status));
    throw EOleException(message, status, pending.Source, pending.HelpFile, int(pending.HelpContext));
}
