/*
 * Pins down the small text helpers: reading integers, printf-style formatting, case folding and
 * the text form of GUIDs. The tests are independent and keep no shared state. For the parsing
 * helpers, inputs that must be refused get as much attention as those that are accepted.
 */
#include "platform/ole/Com.h"
#include "platform/vcl/SysUtils.h"
#include <gtest/gtest.h>

namespace {

TEST(StrToInt, ReadsDecimalAndHexadecimal) {
    // Leading blanks, a sign, and the prefixes $ or 0x in either case are accepted, with the sign
    // before the prefix. A leading zero does not mean octal: 007 is 7.
    struct {
        const char* Text;
        int32_t Value;
    } const cases[] = {{"0", 0},           {"42", 42},           {"-42", -42},          {"+7", 7},
                       {"   12", 12},      {"\t5", 5},           {"$FF", 255},          {"$ff", 255},
                       {"0x10", 16},       {"0X1a", 26},         {"-$10", -16},         {"2147483647", 2147483647},
                       {"-2147483648", -2147483647 - 1},        {"$7FFFFFFF", 2147483647}, {"007", 7}};
    for (const auto& c : cases) EXPECT_EQ(StrToInt(c.Text), c.Value) << c.Text;
}

TEST(StrToInt, RejectsEverythingElseWithTheMessage) {
    // Blanks are refused after the number though allowed before it, and $80000000 is out of range
    // rather than wrapping to a negative value. The control characters differ from $, 0 and & in
    // the single bit 0x20, so a parser that folds case by setting that bit on any character would
    // wrongly accept a prefix: 0x04 | 0x20 is 0x24, the $ sign.
    const char* const cases[] = {"",      " ",      "abc",        "12 ",        "1.5",  "1e3", "--1",
                                 "$",     "0x",     "$G1",        "2147483648", "-2147483649",
                                 "$80000000", "&HFF", "12a",      "- 1",
                                 "\004FF", "\x10x1", "0xG", "\x06"};
    for (const char* text : cases) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const EConvertError& failure) {
            EXPECT_EQ(failure.Message(), std::string("'") + text + "' is not a valid integer value");
        }
        int32_t value = 0;
        EXPECT_FALSE(TryStrToInt(text, value)) << text;
    }
}

TEST(Format, FormatsLikePrintf) {
    EXPECT_EQ(Format("%s-%d", "a", 5), "a-5");
    EXPECT_EQ(Format("OLE error %.8x", 0x80004005u), "OLE error 80004005");
    // A long result has to come back whole, not cut to some fixed buffer size.
    EXPECT_EQ(Format("%s", std::string(1000, 'x').c_str()).size(), 1000u);
    EXPECT_EQ(Format("%s", ""), "");
}

TEST(CaseFolding, IsAsciiOnly) {
    // The bytes C3 89 and C3 A9 are the UTF-8 forms of one accented letter in upper and lower
    // case. Folding leaves them alone, so they also compare as different below.
    EXPECT_EQ(AnsiLowerCase("AbC\xC3\x89"), "abc\xC3\x89");
    EXPECT_EQ(AnsiUpperCase("straße"), "STRAßE");
    EXPECT_TRUE(AnsiSameText("PenWidth", "penwidth"));
    EXPECT_FALSE(AnsiSameText("\xC3\xA9", "\xC3\x89"));
    EXPECT_LT(AnsiCompareText("abc", "ABD"), 0);
    EXPECT_GT(AnsiCompareText("abcd", "ABC"), 0);
    EXPECT_EQ(AnsiCompareText("ABC", "abc"), 0);
}

TEST(Guid, TextFormRoundTrips) {
    const GUID id = {0x74465EA8, 0x74DF, 0x4467, {0xB4, 0x7E, 0x3A, 0x43, 0x62, 0xD8, 0x0E, 0xBB}};
    EXPECT_EQ(GUIDToString(id), "{74465EA8-74DF-4467-B47E-3A4362D80EBB}");
    GUID read{};
    ASSERT_TRUE(StringToGUID("{74465ea8-74df-4467-b47e-3a4362d80ebb}", read));
    EXPECT_EQ(read, id);
    // Each text breaks one part of the form: no text at all, no braces, a digit short, a wrong
    // last character, a wrong separator, and a letter that is not a hex digit.
    for (const char* bad : {"", "74465EA8-74DF-4467-B47E-3A4362D80EBB", "{74465EA8-74DF-4467-B47E-3A4362D80EB}",
                            "{74465EA8-74DF-4467-B47E-3A4362D80EBBX", "{74465EA8+74DF-4467-B47E-3A4362D80EBB}",
                            "{74465EA8-74DF-4467-B47E-3A4362D80EBG}"}) {
        EXPECT_FALSE(StringToGUID(bad, read)) << bad;
    }
    EXPECT_NE(IID_IUnknown, IID_IDispatch);
}

}  // namespace
