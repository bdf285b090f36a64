/*
 * Exercises the BSTR allocation functions, the conversions between UTF-16 and UTF-8, and the
 * OleString owner built on them. Lengths are counted throughout, so embedded NULs must survive and
 * a null BSTR must stay distinct from an empty one. Two value-parameterised tables cover malformed
 * input, one for each direction of conversion. The remaining tests cover round trips, character
 * counting and the passing of ownership by move.
 */
#include "platform/ole/Bstr.h"
#include <gtest/gtest.h>

namespace {

TEST(Bstr, KeepsEmbeddedNulsAndReportsLength) {
    const char16_t text[] = {u'a', 0, u'b', 0, 0};
    // Only four of the five units are copied: a, NUL, b, NUL. At two bytes a unit that makes 8
    // bytes.
    OleString owned(SysAllocStringLen(text, 4));
    ASSERT_NE(owned.Get(), nullptr);
    EXPECT_EQ(SysStringLen(owned.Get()), 4u);
    EXPECT_EQ(SysStringByteLen(owned.Get()), 8u);
    EXPECT_EQ(owned.Get()[1], 0);
    EXPECT_EQ(owned.Get()[2], u'b');
    EXPECT_EQ(owned.Get()[4], 0) << "terminated after its length";
    // The explicit 4 is needed because a std::string built from the literal alone would stop at
    // the first NUL.
    EXPECT_EQ(owned.Ansi(), std::string("a\0b\0", 4));
}

TEST(Bstr, NullAndEmpty) {
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(AnsiFromBstr(nullptr), "");
    // With no source text, the call yields three zeroed characters.
    OleString blank(SysAllocStringLen(nullptr, 3));
    ASSERT_NE(blank.Get(), nullptr);
    EXPECT_EQ(SysStringLen(blank.Get()), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(blank.Get()[i], 0);
    // Empty text gives a real BSTR of length 0, not null.
    OleString empty(BstrFromAnsi(""));
    ASSERT_NE(empty.Get(), nullptr);
    EXPECT_EQ(SysStringLen(empty.Get()), 0u);
}

TEST(Bstr, RefusesLengthsBeyondTheLimitWithoutAllocating) {
    EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);
    // 0x40000000 characters would need 0x80000000 bytes, and 0xFFFFFFFF characters more bytes than
    // 32 bits can count.
    EXPECT_EQ(SysAllocStringLen(nullptr, 0x40000000u), nullptr);
}

struct TUtf16Case {
    std::u16string Wide;
    std::string Ansi;
};

class BstrUtf16ToAnsi : public testing::TestWithParam<TUtf16Case> {};

TEST_P(BstrUtf16ToAnsi, Converts) {
    const TUtf16Case& c = GetParam();
    OleString text(SysAllocStringLen(c.Wide.data(), UINT(c.Wide.size())));
    EXPECT_EQ(text.Ansi(), c.Ansi);
}

// The literal is split before the last "e" because a hex escape takes in every hex digit that
// follows it.
INSTANTIATE_TEST_SUITE_P(
    Texts, BstrUtf16ToAnsi,
    testing::Values(TUtf16Case{u"plain", "plain"}, TUtf16Case{u"Gr\u00FC\u00DFe", "Gr\xC3\xBC\xC3\x9F" "e"},
                    TUtf16Case{u"\u20AC", "\xE2\x82\xAC"},
                    TUtf16Case{u"\U0001F600", "\xF0\x9F\x98\x80"},  // a surrogate pair is one character
                    TUtf16Case{std::u16string(1, char16_t(0xD800)), "\xEF\xBF\xBD"},  // lone high
                    TUtf16Case{std::u16string(1, char16_t(0xDC00)) + u"x", "\xEF\xBF\xBDx"},  // lone low
                    TUtf16Case{std::u16string{char16_t(0xDC00), char16_t(0xD800)},
                               "\xEF\xBF\xBD\xEF\xBF\xBD"}));  // reversed pair

TEST(Bstr, AnsiRoundTripLosesNothing) {
    const std::string texts[] = {"", "abc", std::string("a\0b", 3), "\xC3\xA9t\xC3\xA9", "\xF0\x9F\x98\x80 ok",
                                 "\xE4\xB8\xAD\xE6\x96\x87"};
    for (const std::string& ansi : texts) {
        OleString wide(ansi);
        EXPECT_EQ(wide.Ansi(), ansi);
    }
}

struct TInvalidUtf8Case {
    std::string Bytes;
    std::u16string Wide;
};

class BstrInvalidUtf8 : public testing::TestWithParam<TInvalidUtf8Case> {};

TEST_P(BstrInvalidUtf8, BecomesReplacementCharacters) {
    EXPECT_EQ(Utf16FromUtf8(GetParam().Bytes), GetParam().Wide);
}

// The stray, overlong, surrogate and out-of-range cases give one U+FFFD for each bad byte, so F4
// 90 80 80 gives four. Valid characters beside them are kept.
INSTANTIATE_TEST_SUITE_P(Bytes, BstrInvalidUtf8,
                         testing::Values(TInvalidUtf8Case{"\xFF", u"\uFFFD"},
                                         TInvalidUtf8Case{"a\xC3", u"a\uFFFD"},        // cut short
                                         TInvalidUtf8Case{"\xC0\xAF", u"\uFFFD\uFFFD"},  // overlong
                                         TInvalidUtf8Case{"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // surrogate
                                         TInvalidUtf8Case{"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                                         TInvalidUtf8Case{"\x80z", u"\uFFFDz"}));

TEST(Bstr, CharacterCountIsCodePointsNotBytes) {
    struct {
        std::string Text;
        size_t Count;
    } const cases[] = {{"", 0}, {"abc", 3}, {"\xC3\xA9", 1}, {"\xE2\x82\xAC\xE2\x82\xAC", 2},
                       {"\xF0\x9F\x98\x80x", 2}, {"\xFF\xFE", 2}};
    // The euro sign is three bytes but counts once; FF FE is invalid and counts twice, once per
    // byte.
    for (const auto& c : cases) EXPECT_EQ(AnsiCharCount(c.Text), c.Count) << c.Text;
}

TEST(Bstr, OwnerMovesAndFrees) {
    OleString first("one");
    OleString second(std::move(first));
    // The source is left null, so the string has a single owner to free it.
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(second.Ansi(), "one");
    OleString third("three");
    third = std::move(second);
    EXPECT_EQ(third.Ansi(), "one");
}

}  // namespace
