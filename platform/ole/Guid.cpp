// Identifiers: comparison, the registry text form, and the identifiers of the platform's interfaces.
#include "platform/ole/Com.h"
#include <cstdio>
#include <cstring>

bool operator==(const GUID& a, const GUID& b) {
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

namespace {

// Fills in the tail shared by the standard COM interfaces: 0x00020400 becomes
// {00020400-0000-0000-C000-000000000046}.
constexpr GUID StandardInterface(uint32_t data1) {
    return {data1, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
}

// Accepts both letter cases, so StringToGUID also reads lower-case text although GUIDToString
// writes upper case. The -1 keeps a non-digit apart from the digit 0.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads `digits` hexadecimal digits at text[pos]; false when any is not one.
bool ReadHex(const std::string& text, size_t pos, int digits, uint64_t& value) {
    value = 0;
    for (int i = 0; i < digits; ++i) {
        // No bounds check here: the caller must have made sure that pos + digits lies within the
        // text.
        const int digit = HexDigitValue(text[pos + size_t(i)]);
        if (digit < 0) return false;
        // Each step shifts the earlier digits up by one place, so "1F" gives 1 * 16 + 15 = 31.
        value = value * 16 + uint64_t(digit);
    }
    return true;
}

}  // namespace

const IID IID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
const IID IID_IUnknown = StandardInterface(0x00000000);
const IID IID_IClassFactory = StandardInterface(0x00000001);
const IID IID_IDispatch = StandardInterface(0x00020400);
const IID IID_ITypeInfo = StandardInterface(0x00020401);
const IID IID_ITypeLib = StandardInterface(0x00020402);
const IID IID_IErrorInfo = {0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
const IID IID_ICreateErrorInfo = {0x22F03340, 0x547D, 0x101B,
                                  {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
const IID IID_ISupportErrorInfo = {0xDF0B3D60, 0x548F, 0x101B,
                                   {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
const IID IID_IProvideClassInfo = {0xB196B283, 0xBAB4, 0x101A,
                                   {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

std::string GUIDToString(REFGUID guid) {
    // The text form takes 38 characters and a NUL, so it fits without truncation.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1,
                  guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3],
                  guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

bool StringToGUID(const std::string& text, GUID& guid) {
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
    if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-')
        return false;
    // Collected in a local so that the caller's guid stays unchanged when a later digit proves
    // invalid.
    GUID result{};
    uint64_t value = 0;
    if (!ReadHex(text, 1, 8, value)) return false;
    // Loses nothing, as eight hexadecimal digits are exactly 32 bits; the four-digit fields below
    // fit 16 bits likewise.
    result.Data1 = uint32_t(value);
    if (!ReadHex(text, 10, 4, value)) return false;
    result.Data2 = uint16_t(value);
    if (!ReadHex(text, 15, 4, value)) return false;
    result.Data3 = uint16_t(value);
    // Text positions of the eight byte pairs. The step from 22 to 25 jumps over the dash at 24,
    // which was checked above.
    constexpr size_t byteOffsets[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(text, byteOffsets[i], 2, value)) return false;
        result.Data4[i] = uint8_t(value);
    }
    guid = result;
    return true;
}
