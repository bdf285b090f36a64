// The single conversion of variants to integers and to text (see VariantConvert.h for the rules).
#include "platform/ole/VariantConvert.h"
#include "platform/ole/Bstr.h"
#include "platform/ole/NumberText.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

using namespace NumberText;

constexpr int64_t Int32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t Int32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t CurrencyScale = 10000;
// The date range that has a text form: 0100-01-01 to 9999-12-31.
constexpr double FirstDate = -657434.0;
// Exclusive, so that every time of day on the last date, day 2958465, still passes.
constexpr double DateLimit = 2958466.0;
// Added to a day count from 1899-12-30, it gives one from 1970-01-01: day 25569 becomes 0.
constexpr int64_t DaysFrom1970To1899_12_30 = -25569;
constexpr int64_t SecondsPerDay = 86400;

// Writes out only on success, as do the other helpers that convert to an integer.
HRESULT FromInt64(int64_t value, int32_t& out) {
    if (value < Int32Min || value > Int32Max) return DISP_E_OVERFLOW;
    out = int32_t(value);
    return S_OK;
}

HRESULT FromReal(double value, int32_t& out) {
    // NaN needs its own test: each range comparison below would be false for it and let it reach
    // the cast.
    if (std::isnan(value)) return DISP_E_OVERFLOW;
    const double rounded = RoundHalfEven(value);
    // The range is checked after rounding: 2147483647.4 becomes 2147483647 and passes, while
    // 2147483647.5 becomes 2147483648 and overflows.
    if (rounded < double(Int32Min) || rounded > double(Int32Max)) return DISP_E_OVERFLOW;
    out = int32_t(rounded);
    return S_OK;
}

// Rounds half to even in integers, without the loss a double would bring. Division truncates
// towards zero, so rest has the sign of the amount: 25000 (2.5) gives 2, 35000 (3.5) gives 4, and
// -25001 gives -3.
HRESULT FromCurrency(int64_t scaled, int32_t& out) {
    int64_t whole = scaled / CurrencyScale;
    const int64_t rest = scaled % CurrencyScale;
    const int64_t half = CurrencyScale / 2;
    const int64_t magnitude = rest < 0 ? -rest : rest;
    if (magnitude > half || (magnitude == half && whole % 2 != 0)) whole += rest < 0 ? -1 : 1;
    return FromInt64(whole, out);
}

// Decimal digits with an optional fraction and an optional exponent: the whole text, no sign.
bool IsDecimalNumber(std::string_view text) {
    size_t pos = 0;
    size_t digits = 0;
    auto skipDigits = [&] {
        size_t count = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos, ++count;
        return count;
    };
    digits += skipDigits();
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        digits += skipDigits();
    }
    // Digits on one side of the point are enough, so "5." and ".5" pass but "." does not.
    if (digits == 0) return false;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
        // An exponent mark needs digits after it: "1e" and "1e+" are refused.
        if (skipDigits() == 0) return false;
    }
    return pos == text.size();
}

// The power of ten of the first significant digit of a number that IsDecimalNumber accepted; only
// asked for numbers beyond the range of a double, to tell the huge from the tiny.
int64_t DecimalOrder(std::string_view text) {
    // Example: in "0.001e5" the point is at 1 and the first significant digit at 4, which gives
    // -3; with the exponent 5 the order is 2, as for 100. For "123" it is 2 as well.
    const size_t exponentAt = text.find_first_of("eE");
    int64_t exponent = 0;
    if (exponentAt != std::string_view::npos) {
        std::string_view digits = text.substr(exponentAt + 1);
        const bool negative = TakeSign(digits);
        uint64_t magnitude = 0;
        // The digits were already checked, so failure means that the exponent is too large. The
        // cap keeps the sum at the end within 64 bits.
        if (!ParseDigits(digits, 10, 1000000000, magnitude)) magnitude = 1000000000;
        exponent = negative ? -int64_t(magnitude) : int64_t(magnitude);
        text = text.substr(0, exponentAt);
    }
    // Without a point, find returns npos, and the minimum places the point after the last digit.
    const size_t point = std::min(text.find('.'), text.size());
    const size_t firstSignificant = text.find_first_not_of("0.");
    // Nothing but zeros counts as the smallest order, so a zero with a huge exponent is not taken
    // for a huge number.
    if (firstSignificant == std::string_view::npos) return INT64_MIN / 2;
    const int64_t position = firstSignificant < point ? int64_t(point - firstSignificant) - 1
                                                      : -int64_t(firstSignificant - point);
    return position + exponent;
}

// The sign is taken before the prefix, so "-&H10" is -16. Text in neither notation is a type
// mismatch; a well-formed number outside the range is an overflow.
HRESULT FromText(std::string_view text, int32_t& out) {
    text = TrimTrailingBlanks(TrimLeadingBlanks(text));
    const bool negative = TakeSign(text);
    if (TakePrefix(text, "&H")) {
        uint64_t magnitude = 0;
        if (!ParseDigits(text, 16, UINT64_MAX, magnitude)) {
            // Only digits beyond 64 bits can fail here once the text is all hexadecimal digits.
            const bool allDigits = !text.empty() && text.find_first_not_of("0123456789abcdefABCDEF") ==
                                                        std::string_view::npos;
            return allDigits ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
        }
        // One more than the largest positive value passes here because "-&H80000000" is the
        // smallest 32-bit integer; without the sign, FromInt64 rejects it. "&HFFFFFFFF" is an
        // overflow, not -1.
        if (magnitude > uint64_t(Int32Max) + 1) return DISP_E_OVERFLOW;
        return FromInt64(negative ? -int64_t(magnitude) : int64_t(magnitude), out);
    }
    // This check must precede from_chars, which would also accept words such as "inf" and "nan"
    // and would stop quietly at trailing characters.
    if (!IsDecimalNumber(text)) return DISP_E_TYPEMISMATCH;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports too large and too small alike. "1e400" has order 400 and overflows;
    // "1e-400" has order -400 and becomes 0.
    if (error == std::errc::result_out_of_range) {
        if (DecimalOrder(text) >= 0) return DISP_E_OVERFLOW;
        value = 0;
    } else if (error != std::errc() || end != text.data() + text.size()) {
        return DISP_E_TYPEMISMATCH;
    }
    return FromReal(negative ? -value : value, out);
}

// to_chars without a precision gives the shortest digits that read back to the same value, with
// '.' whatever the locale. It must be instantiated with the value's own type: 0.1 held in a float
// gives "0.1", but widened to double it would show many more digits.
template <class Number>
std::string ShortestText(Number value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Example: -12500 has magnitude 12500, whole part 1 and fraction 2500, which is trimmed to "25",
// so the text is "-1.25".
std::string CurrencyText(int64_t scaled) {
    const bool negative = scaled < 0;
    // Through unsigned arithmetic so that the most negative value has a magnitude too.
    const uint64_t magnitude = negative ? 0 - uint64_t(scaled) : uint64_t(scaled);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / CurrencyScale);
    uint64_t fraction = magnitude % CurrencyScale;
    if (fraction != 0) {
        char digits[8];
        // Padding to four digits keeps the leading zeros: a fraction of 500 is "0500" and, once
        // trimmed, "05". As the fraction is not zero, the trimming stops before the string is
        // empty.
        std::snprintf(digits, sizeof digits, "%04u", unsigned(fraction));
        std::string decimals(digits);
        while (decimals.back() == '0') decimals.pop_back();
        text += "." + decimals;
    }
    return text;
}

struct TCivilDate {
    int64_t Year;
    unsigned Month, Day;
};

// Proleptic Gregorian calendar date of a day count from 1970-01-01.
TCivilDate CivilFromDays(int64_t days) {
    // Moves the origin to 1 March of year 0, so that a leap day falls at the end of a counted
    // year. Day 0 becomes 719468: era 4, year 369 of the era, day 306 of that year, month index
    // 10, hence 1 January 1970.
    days += 719468;
    // An era is 400 years, or 146097 days. The adjustment for negative counts turns truncation
    // into rounding down, so dayOfEra stays within 0 to 146096.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = unsigned(days - era * 146097);
    // Takes out the leap days gathered so far before dividing by 365, with the century and
    // 400-year exceptions put back.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    // Index 0 is March and index 10 is January, so January and February belong to the next
    // calendar year, which the return adds.
    const unsigned month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    return {int64_t(yearOfEra) + era * 400 + (month <= 2), month, day};
}

HRESULT DateText(DATE date, std::string& text) {
    if (std::isnan(date) || date < FirstDate || date >= DateLimit) return DISP_E_OVERFLOW;
    // The whole part counts days (towards zero), the fraction is the time of that day whatever the sign.
    int64_t day = int64_t(std::trunc(date));
    // Example: -1.25 is day -1 and a quarter of a day, so 1899-12-29 06:00:00, not a time counted
    // backwards.
    int64_t seconds = int64_t(std::llround(std::fabs(date - double(day)) * SecondsPerDay));
    // Rounding can reach a full day: 1.999999 gives 86400 seconds, which must become 00:00:00 of
    // day 2 rather than 24:00:00.
    if (seconds >= SecondsPerDay) {
        seconds -= SecondsPerDay;
        ++day;
    }
    const TCivilDate civil = CivilFromDays(day + DaysFrom1970To1899_12_30);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u %02lld:%02lld:%02lld", (long long)civil.Year,
                  civil.Month, civil.Day, (long long)(seconds / 3600), (long long)(seconds / 60 % 60),
                  (long long)(seconds % 60));
    text = buffer;
    return S_OK;
}

}  // namespace

double RoundHalfEven(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0)) return lower + 1.0;
    return lower;
}

// Reads through a borrowed view, so there is nothing to free on any path. value is written only on
// success.
HRESULT VariantToInt32(const VARIANT& v, int32_t& value) {
    VARIANT view;
    if (!VariantView(v, view)) return DISP_E_TYPEMISMATCH;
    if (view.vt & VT_ARRAY) return DISP_E_TYPEMISMATCH;
    switch (view.vt) {
    case VT_EMPTY: value = 0; return S_OK;
    case VT_I1: value = view.cVal; return S_OK;
    case VT_UI1: value = view.bVal; return S_OK;
    case VT_I2: value = view.iVal; return S_OK;
    case VT_UI2: value = view.uiVal; return S_OK;
    case VT_I4: case VT_INT: value = view.lVal; return S_OK;
    case VT_UI4: case VT_UINT: return FromInt64(int64_t(view.ulVal), value);
    case VT_I8: return FromInt64(view.llVal, value);
    case VT_UI8:
        // Compared while still unsigned: the largest 64-bit value would turn into -1 in the cast
        // and seem to be in range.
        return view.ullVal > uint64_t(Int32Max) ? DISP_E_OVERFLOW : FromInt64(int64_t(view.ullVal), value);
    case VT_R4: return FromReal(view.fltVal, value);
    case VT_R8: return FromReal(view.dblVal, value);
    case VT_DATE: return FromReal(view.date, value);
    case VT_CY: return FromCurrency(view.cyVal.int64, value);
    // Any nonzero Boolean counts as True, whatever its bits.
    case VT_BOOL: value = view.boolVal != 0 ? -1 : 0; return S_OK;
    case VT_BSTR: return FromText(AnsiFromBstr(view.bstrVal), value);
    default: return DISP_E_TYPEMISMATCH;
    }
}

// No 32-bit limit applies here: 64-bit integers are written in full, and only a date can be out of
// range.
HRESULT VariantToAnsiText(const VARIANT& v, std::string& text) {
    VARIANT view;
    if (!VariantView(v, view)) return DISP_E_TYPEMISMATCH;
    if (view.vt & VT_ARRAY) return DISP_E_TYPEMISMATCH;
    switch (view.vt) {
    case VT_EMPTY: text.clear(); return S_OK;
    // to_string takes the 8-bit value as an int, so 65 is written "65" and not "A".
    case VT_I1: text = std::to_string(view.cVal); return S_OK;
    case VT_UI1: text = std::to_string(view.bVal); return S_OK;
    case VT_I2: text = std::to_string(view.iVal); return S_OK;
    case VT_UI2: text = std::to_string(view.uiVal); return S_OK;
    case VT_I4: case VT_INT: text = std::to_string(view.lVal); return S_OK;
    case VT_UI4: case VT_UINT: text = std::to_string(view.ulVal); return S_OK;
    case VT_I8: text = std::to_string(view.llVal); return S_OK;
    case VT_UI8: text = std::to_string(view.ullVal); return S_OK;
    case VT_R4: text = ShortestText(view.fltVal); return S_OK;
    case VT_R8: text = ShortestText(view.dblVal); return S_OK;
    case VT_CY: text = CurrencyText(view.cyVal.int64); return S_OK;
    case VT_DATE: return DateText(view.date, text);
    case VT_BOOL: text = view.boolVal != 0 ? "True" : "False"; return S_OK;
    case VT_BSTR: text = AnsiFromBstr(view.bstrVal); return S_OK;
    default: return DISP_E_TYPEMISMATCH;
    }
}

// Converts into a local result and replaces dest at the end, which is what lets dest and src be
// the same variant. The flags are ignored.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, WORD, VARTYPE vt) {
    if (dest == nullptr || src == nullptr) return E_INVALIDARG;
    VARIANT result;
    VariantInit(&result);
    if (vt == VT_I4) {
        int32_t value = 0;
        const HRESULT status = VariantToInt32(*src, value);
        if (FAILED(status)) return status;
        result.vt = VT_I4;
        result.lVal = value;
    } else if (vt == VT_BSTR) {
        std::string text;
        const HRESULT status = VariantToAnsiText(*src, text);
        if (FAILED(status)) return status;
        result.vt = VT_BSTR;
        result.bstrVal = BstrFromAnsi(text);
        if (result.bstrVal == nullptr) return E_OUTOFMEMORY;
    } else {
        return DISP_E_BADVARTYPE;
    }
    // From here on src may be gone, if it is dest or something dest owns, so nothing may read it
    // any more.
    const HRESULT status = VariantClear(dest);
    if (FAILED(status)) {
        // The new string has no other owner when dest cannot be cleared.
        VariantClear(&result);
        return status;
    }
    *dest = result;
    return S_OK;
}
