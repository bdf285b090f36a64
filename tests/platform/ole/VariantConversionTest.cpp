/*
 * Fixes the exact results of turning variants into text and integers, including rounding, accepted
 * number forms and the wording of error messages. Tables of named cases feed parameterized tests,
 * one pair of classes for conversions that succeed and one for those that throw. Later tests
 * follow by-reference variants to their targets, check that VariantChangeType reports the same
 * outcomes as status codes, and build the arrays and simple values made by the VariantFrom
 * functions. Values under test are held in OleVariant objects, so their texts and arrays are
 * released with them.
 */
#include "VariantTestSupport.h"
#include "platform/ole/SafeArray.h"
#include "platform/ole/VariantConvert.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Variants.h"
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct TTextCase {
    const char* Name;
    OleVariant Value;
    std::string Text;
};

class VarToStrConverts : public testing::TestWithParam<TTextCase> {};

TEST_P(VarToStrConverts, GivesText) { EXPECT_EQ(VarToStr(GetParam().Value.Get()), GetParam().Text); }

// Currency is a 64-bit count of ten-thousandths, so -12345 reads -1.2345, and its minimum has no
// positive counterpart to negate. A date counts days from 1899-12-30, and its fraction is a time
// of day even when the number is negative: -1.25 is one day back at 06:00. A value 1e-9 days
// before midnight, under a tenth of a millisecond, rounds up and must carry into the next day. A
// Single prints the shortest digits for its own precision; widened first, 0.1f would show as
// 0.10000000149011612.
INSTANTIATE_TEST_SUITE_P(
    Values, VarToStrConverts,
    testing::Values(TTextCase{"Empty", Owned(MakeVariant(VT_EMPTY)), ""},
                    TTextCase{"I4", I4(-42), "-42"},
                    TTextCase{"I4Min", I4(std::numeric_limits<int32_t>::min()), "-2147483648"},
                    TTextCase{"UI1", Scalar(VT_UI1, &VARIANT::bVal, 200), "200"},
                    TTextCase{"I1", Scalar(VT_I1, &VARIANT::cVal, -5), "-5"},
                    TTextCase{"I2", Scalar(VT_I2, &VARIANT::iVal, -300), "-300"},
                    TTextCase{"UI4", Scalar(VT_UI4, &VARIANT::ulVal, 4000000000u), "4000000000"},
                    TTextCase{"I8", Scalar(VT_I8, &VARIANT::llVal, -9000000000LL), "-9000000000"},
                    TTextCase{"WholeReal", R8(19.0), "19"},
                    TTextCase{"Fraction", R8(0.1), "0.1"},
                    TTextCase{"NegativeFraction", R8(-2.5), "-2.5"},
                    TTextCase{"ShortestDouble", R8(1.0 / 3.0), "0.3333333333333333"},
                    TTextCase{"SingleShortest", R4(0.1f), "0.1"},
                    TTextCase{"SingleWhole", R4(19.0f), "19"},
                    TTextCase{"True", Bool(true), "True"},
                    TTextCase{"False", Bool(false), "False"},
                    TTextCase{"CurrencyWhole", Currency(190000), "19"},
                    TTextCase{"CurrencyFraction", Currency(-12345), "-1.2345"},
                    TTextCase{"CurrencyTrimmed", Currency(15000), "1.5"},
                    TTextCase{"CurrencyMinimum", Currency(std::numeric_limits<int64_t>::min()),
                              "-922337203685477.5808"},
                    TTextCase{"DateEpoch", Date(0.0), "1899-12-30 00:00:00"},
                    TTextCase{"DateWithTime", Date(36526.5), "2000-01-01 12:00:00"},
                    TTextCase{"DateBeforeEpoch", Date(-1.25), "1899-12-29 06:00:00"},
                    TTextCase{"DateRoundsUpToNextDay", Date(1.0 - 1e-9), "1899-12-31 00:00:00"},
                    TTextCase{"DateFirst", Date(-657434.0), "0100-01-01 00:00:00"},
                    TTextCase{"DateLast", Date(2958465.0), "9999-12-31 00:00:00"},
                    TTextCase{"Text", Text("h\xC3\xA9llo"), "h\xC3\xA9llo"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The list reaches from the smallest subnormal double to the largest finite one; each text must
// parse back to the identical value.
TEST(VarToStr, RealsReadBack) {
    const double values[] = {0.1, 1e21, 1e-7, 123456789.125, -0.000123, 5e-324, 1.7976931348623157e308};
    for (const double value : values) {
        const std::string text = VarToStr(R8(value).Get());
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
        // The decimal separator stays a point whatever the locale, since scripts and strtod in the
        // C locale expect one.
        EXPECT_EQ(text.find(','), std::string::npos);
    }
}

struct TFailureCase {
    const char* Name;
    OleVariant Value;
    std::string Message;
};

class VarToStrFails : public testing::TestWithParam<TFailureCase> {};

TEST_P(VarToStrFails, WithTypeCastError) {
    try {
        VarToStr(GetParam().Value.Get());
        FAIL() << "converted";
    } catch (const EVariantTypeCastError& failure) {
        EXPECT_EQ(failure.Message(), GetParam().Message);
    }
}

// Makes an array variant for the failure tables; the array passes to the returned OleVariant,
// which destroys it.
OleVariant ArrayOfI4() {
    VARIANT v = MakeVariant(VARTYPE(VT_ARRAY | VT_I4));
    v.parray = SafeArrayCreateVector(VT_I4, 0, 2);
    return Owned(v);
}

INSTANTIATE_TEST_SUITE_P(
    Values, VarToStrFails,
    testing::Values(
        TFailureCase{"Null", Owned(MakeVariant(VT_NULL)), "Could not convert variant of type (Null) into type (String)"},
        TFailureCase{"Error", Owned(MakeOmittedMarker()),
                     "Could not convert variant of type (Error) into type (String)"},
        TFailureCase{"Dispatch", Owned(MakeVariant(VT_DISPATCH)),
                     "Could not convert variant of type (Dispatch) into type (String)"},
        TFailureCase{"Unknown", Owned(MakeVariant(VT_UNKNOWN)),
                     "Could not convert variant of type (Unknown) into type (String)"},
        TFailureCase{"Array", ArrayOfI4(), "Could not convert variant of type (Array Integer) into type (String)"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(VarToStr, DateOutsideTheCalendarOverflows) {
    // The two numbers lie one day outside the first and last dates converted above. NaN is listed
    // because it compares false with both limits, so a check written as "below or above" would let
    // it through.
    for (const double days : {-657435.0, 2958466.0, std::nan("")}) {
        EXPECT_THROW(VarToStr(Date(days).Get()), EVariantOverflowError) << days;
    }
}

struct TIntegerCase {
    const char* Name;
    OleVariant Value;
    int32_t Integer;
};

class VarToInt32Converts : public testing::TestWithParam<TIntegerCase> {};

TEST_P(VarToInt32Converts, GivesInteger) { EXPECT_EQ(VarToInt32(GetParam().Value.Get()), GetParam().Integer); }

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, while -2.5001 as
// currency gives -3. The range is judged after rounding, so 2147483647.4 and -2147483648.5 still
// fit. True is -1, as in automation. Text may have blanks on both sides, a fraction, an exponent
// or an &H prefix, and 1e-999 underflows to 0 without an error. The lowest value is spelled
// -2147483647 - 1 because 2147483648 does not fit in an int.
INSTANTIATE_TEST_SUITE_P(
    Values, VarToInt32Converts,
    testing::Values(TIntegerCase{"Empty", Owned(MakeVariant(VT_EMPTY)), 0},
                    TIntegerCase{"I4", I4(-7), -7},
                    TIntegerCase{"UI1", Scalar(VT_UI1, &VARIANT::bVal, 255), 255},
                    TIntegerCase{"I2", Scalar(VT_I2, &VARIANT::iVal, -32768), -32768},
                    TIntegerCase{"UI4Max", Scalar(VT_UI4, &VARIANT::ulVal, 2147483647u), 2147483647},
                    TIntegerCase{"I8Min", Scalar(VT_I8, &VARIANT::llVal, -2147483648LL), -2147483647 - 1},
                    TIntegerCase{"HalfToEvenDown", R8(2.5), 2},
                    TIntegerCase{"HalfToEvenUp", R8(3.5), 4},
                    TIntegerCase{"NegativeHalf", R8(-2.5), -2},
                    TIntegerCase{"NegativeHalfUp", R8(-3.5), -4},
                    TIntegerCase{"AboveHalf", R8(2.51), 3},
                    TIntegerCase{"Single", R4(1.5f), 2},
                    TIntegerCase{"RealAtTop", R8(2147483647.4), 2147483647},
                    TIntegerCase{"RealAtBottom", R8(-2147483648.5), -2147483647 - 1},
                    TIntegerCase{"CurrencyHalfEven", Currency(25000), 2},
                    TIntegerCase{"CurrencyHalfOdd", Currency(35000), 4},
                    TIntegerCase{"CurrencyNegative", Currency(-25000), -2},
                    TIntegerCase{"CurrencyNegativeUp", Currency(-25001), -3},
                    TIntegerCase{"DateHalf", Date(36526.5), 36526},
                    TIntegerCase{"True", Bool(true), -1},
                    TIntegerCase{"False", Bool(false), 0},
                    TIntegerCase{"Text", Text("42"), 42},
                    TIntegerCase{"TextBlanks", Text("  -17  "), -17},
                    TIntegerCase{"TextPlus", Text("+8"), 8},
                    TIntegerCase{"TextDecimalsHalfEven", Text("2.5"), 2},
                    TIntegerCase{"TextDecimalsUp", Text("3.5"), 4},
                    TIntegerCase{"TextLeadingPoint", Text(".6"), 1},
                    TIntegerCase{"TextTrailingPoint", Text("7."), 7},
                    TIntegerCase{"TextExponent", Text("1e3"), 1000},
                    TIntegerCase{"TextNegativeExponent", Text("25E-1"), 2},
                    TIntegerCase{"TextTinyExponent", Text("1e-999"), 0},
                    TIntegerCase{"TextHex", Text("&HFF"), 255},
                    TIntegerCase{"TextHexLower", Text("&hff"), 255},
                    TIntegerCase{"TextNegativeHex", Text("-&H10"), -16},
                    TIntegerCase{"TextHexMax", Text("&H7FFFFFFF"), 2147483647},
                    TIntegerCase{"TextMin", Text("-2147483648"), -2147483647 - 1}),
    [](const auto& info) { return std::string(info.param.Name); });

class VarToInt32Fails : public testing::TestWithParam<TFailureCase> {};

TEST_P(VarToInt32Fails, WithTheClassLibrarysMessage) {
    try {
        VarToInt32(GetParam().Value.Get());
        FAIL() << "converted";
    } catch (const EVariantError& failure) {
        EXPECT_EQ(failure.Message(), GetParam().Message);
    }
}

// Builds the text for a value that has no integer meaning, such as Null or a word.
std::string CastMessage(const char* type) {
    return std::string("Could not convert variant of type (") + type + ") into type (Integer)";
}
// Builds the text for a value that is a number but does not fit in 32 bits.
std::string OverflowMessage(const char* type) {
    return std::string("Overflow while converting variant of type (") + type + ") into type (Integer)";
}

// A text that is no number gives a cast error, and a number out of range gives an overflow: inf is
// the first kind, 1e999 the second. The $ prefix is refused here though StrToInt takes it, and &H
// is the other way round. The text 2147483647.5 rounds to the even 2147483648 and so overflows.
// &H80000000 does not wrap to a negative number, and the 18 digits of the longest hex text exceed
// even 64 bits. The byte 0x06 differs from & by one bit, and the bytes 1 and 2 are not the digits.
INSTANTIATE_TEST_SUITE_P(
    Values, VarToInt32Fails,
    testing::Values(TFailureCase{"EmptyText", Text(""), CastMessage("OleStr")},
                    TFailureCase{"BlankText", Text("   "), CastMessage("OleStr")},
                    TFailureCase{"Word", Text("abc"), CastMessage("OleStr")},
                    TFailureCase{"TrailingJunk", Text("12x"), CastMessage("OleStr")},
                    TFailureCase{"InnerBlank", Text("1 2"), CastMessage("OleStr")},
                    TFailureCase{"OnlySign", Text("-"), CastMessage("OleStr")},
                    TFailureCase{"OnlyPoint", Text("."), CastMessage("OleStr")},
                    TFailureCase{"BareExponent", Text("1e"), CastMessage("OleStr")},
                    TFailureCase{"Infinity", Text("inf"), CastMessage("OleStr")},
                    TFailureCase{"NotANumber", Text("nan"), CastMessage("OleStr")},
                    TFailureCase{"PascalHex", Text("$FF"), CastMessage("OleStr")},
                    TFailureCase{"EmptyHex", Text("&H"), CastMessage("OleStr")},
                    TFailureCase{"BadHex", Text("&HFG"), CastMessage("OleStr")},
                    TFailureCase{"HexLookalikePrefix", Text("\006HFF"), CastMessage("OleStr")},
                    TFailureCase{"HexLookalikeDigits", Text("&H\x01\x02"), CastMessage("OleStr")},
                    TFailureCase{"Null", Owned(MakeVariant(VT_NULL)), CastMessage("Null")},
                    TFailureCase{"Error", Owned(MakeOmittedMarker()), CastMessage("Error")},
                    TFailureCase{"Dispatch", Owned(MakeVariant(VT_DISPATCH)), CastMessage("Dispatch")},
                    TFailureCase{"Array", ArrayOfI4(), CastMessage("Array Integer")},
                    TFailureCase{"TextTooLarge", Text("2147483648"), OverflowMessage("OleStr")},
                    TFailureCase{"TextTooSmall", Text("-2147483649"), OverflowMessage("OleStr")},
                    TFailureCase{"TextRoundsOut", Text("2147483647.5"), OverflowMessage("OleStr")},
                    TFailureCase{"TextHuge", Text("1e999"), OverflowMessage("OleStr")},
                    TFailureCase{"HexTooLarge", Text("&H80000000"), OverflowMessage("OleStr")},
                    TFailureCase{"HexFarTooLarge", Text("&H123456789ABCDEF012"), OverflowMessage("OleStr")},
                    TFailureCase{"Real", R8(3e9), OverflowMessage("Double")},
                    TFailureCase{"RealNaN", R8(std::nan("")), OverflowMessage("Double")},
                    TFailureCase{"Single", R4(-3e9f), OverflowMessage("Single")},
                    TFailureCase{"UI4", Scalar(VT_UI4, &VARIANT::ulVal, 2147483648u), OverflowMessage("LongWord")},
                    TFailureCase{"I8", Scalar(VT_I8, &VARIANT::llVal, 1LL << 40), OverflowMessage("Int64")},
                    TFailureCase{"Currency", Currency(int64_t(3e9) * 10000), OverflowMessage("Currency")},
                    TFailureCase{"Date", Date(1e12), OverflowMessage("Date")}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(VarTypeName, NamesEveryScriptType) {
    // An array type gets the prefix Array before its element name, while the by-reference flag
    // leaves no trace in the name.
    struct {
        VARTYPE Type;
        const char* Name;
    } const cases[] = {{VT_EMPTY, "Empty"},     {VT_NULL, "Null"},       {VT_I2, "Smallint"},
                       {VT_I4, "Integer"},      {VT_R4, "Single"},       {VT_R8, "Double"},
                       {VT_CY, "Currency"},     {VT_DATE, "Date"},       {VT_BSTR, "OleStr"},
                       {VT_DISPATCH, "Dispatch"}, {VT_ERROR, "Error"},   {VT_BOOL, "Boolean"},
                       {VT_VARIANT, "Variant"}, {VT_UNKNOWN, "Unknown"}, {VT_I1, "ShortInt"},
                       {VT_UI1, "Byte"},        {VT_UI2, "Word"},        {VT_UI4, "LongWord"},
                       {VT_I8, "Int64"},        {VARTYPE(VT_ARRAY | VT_VARIANT), "Array Variant"},
                       {VARTYPE(VT_BYREF | VT_I4), "Integer"}};
    for (const auto& c : cases) EXPECT_EQ(VarTypeName(c.Type), c.Name) << c.Type;
}

// By-reference values of every type are converted as the value they point at.
TEST(VariantReferences, AreLookedThroughEverywhere) {
    // These locals are the targets of the references below and have to outlive them, because a
    // by-reference variant stores a bare address.
    int32_t i4 = 12;
    int16_t i2 = -3;
    uint8_t ui1 = 9;
    double r8 = 2.5;
    float r4 = 7.5f;
    VARIANT_BOOL b = VARIANT_TRUE;
    CY cy{35000};
    DATE date = 1.0;
    OleString text("&H1F");
    // A reference to a text points at the BSTR variable, not at the characters, so a named
    // variable is needed.
    BSTR bstr = text.Get();
    SCODE error = DISP_E_PARAMNOTFOUND;
    struct TRefCase {
        VARTYPE Type;
        void* Target;
        const char* Text;
        // The integers follow the same rounding as direct values: 2.5 gives 2, 7.5 gives 8, and
        // the currency 35000, which is 3.5, gives 4. &H1F stays as it is in text and reads as 31.
        int32_t Integer;
    } const cases[] = {{VT_I4, &i4, "12", 12},        {VT_I2, &i2, "-3", -3},       {VT_UI1, &ui1, "9", 9},
                       {VT_R8, &r8, "2.5", 2},         {VT_R4, &r4, "7.5", 8},       {VT_BOOL, &b, "True", -1},
                       {VT_CY, &cy, "3.5", 4},         {VT_DATE, &date, "1899-12-31 00:00:00", 1},
                       {VT_BSTR, &bstr, "&H1F", 31}};
    for (const TRefCase& c : cases) {
        VARIANT reference = MakeVariant(VARTYPE(VT_BYREF | c.Type));
        reference.byref = c.Target;
        EXPECT_EQ(VarToStr(reference), c.Text) << c.Type;
        EXPECT_EQ(VarToInt32(reference), c.Integer) << c.Type;
        // And through a reference to a variant that holds the reference.
        VARIANT outer = MakeVariant(VARTYPE(VT_BYREF | VT_VARIANT));
        outer.pvarVal = &reference;
        EXPECT_EQ(VarToStr(outer), c.Text) << c.Type;
        EXPECT_EQ(VarToInt32(outer), c.Integer) << c.Type;
        // The reference itself is not owned: clearing it leaves the target alone.
        VARIANT copy;
        VariantInit(&copy);
        // Copying with indirection goes through both levels and yields a plain value that no
        // longer carries the by-reference flag.
        ASSERT_EQ(VariantCopyInd(&copy, &outer), S_OK);
        EXPECT_EQ(copy.vt, c.Type);
        EXPECT_EQ(VarToStr(copy), c.Text);
        // For a text this frees the copy's own string, which the last check of this test confirms
        // by reading the source again.
        VariantClear(&copy);
    }
    VARIANT marker = MakeVariant(VARTYPE(VT_BYREF | VT_ERROR));
    marker.pscode = &error;
    // The marker for an omitted argument is recognized through a reference too, yet it still has
    // no text form.
    EXPECT_TRUE(IsOmittedMarker(marker));
    EXPECT_THROW(VarToStr(marker), EVariantTypeCastError);
    EXPECT_EQ(text.Ansi(), "&H1F");
}

TEST(VariantReferences, BrokenChainsFailInsteadOfLooping) {
    VARIANT self = MakeVariant(VARTYPE(VT_BYREF | VT_VARIANT));
    // The variant refers to itself, so following references without a limit would not end. The
    // conversion has to give up with a cast error.
    self.pvarVal = &self;
    EXPECT_THROW(VarToInt32(self), EVariantTypeCastError);
    // The target pointer is left unset, and the conversion must notice this before reading through
    // it.
    VARIANT null = MakeVariant(VARTYPE(VT_BYREF | VT_I4));
    EXPECT_THROW(VarToInt32(null), EVariantTypeCastError);
    VARIANT nullVariant = MakeVariant(VARTYPE(VT_BYREF | VT_VARIANT));
    EXPECT_THROW(VarToStr(nullVariant), EVariantTypeCastError);
}

// The automation layer's conversion gives the same results as statuses.
TEST(VariantChangeType, SharesTheConversionAndReportsStatuses) {
    // Rows that expect a failure carry an empty text and 0 as fillers, which the loop does not
    // compare. The last row asks for a double, a target type that is refused as such, whatever the
    // value.
    struct {
        OleVariant Value;
        VARTYPE Target;
        HRESULT Status;
        std::string Text;
        int32_t Integer;
    } const cases[] = {
        {R8(2.5), VT_I4, S_OK, "", 2},
        {Text(" 12 "), VT_I4, S_OK, "", 12},
        {Text("x"), VT_I4, DISP_E_TYPEMISMATCH, "", 0},
        {Text("99999999999"), VT_I4, DISP_E_OVERFLOW, "", 0},
        {Owned(MakeVariant(VT_NULL)), VT_I4, DISP_E_TYPEMISMATCH, "", 0},
        {R8(19.0), VT_BSTR, S_OK, "19", 0},
        {Bool(false), VT_BSTR, S_OK, "False", 0},
        {Owned(MakeVariant(VT_NULL)), VT_BSTR, DISP_E_TYPEMISMATCH, "", 0},
        {I4(1), VT_R8, DISP_E_BADVARTYPE, "", 0},
    };
    for (const auto& c : cases) {
        OleVariant out;
        EXPECT_EQ(VariantChangeType(&out, &c.Value.Get(), 0, c.Target), c.Status);
        if (c.Status != S_OK) {
            // A failed conversion leaves the destination empty, without a half-made result.
            EXPECT_EQ(out.Get().vt, VT_EMPTY);
        } else if (c.Target == VT_I4) {
            EXPECT_EQ(out.Get().vt, VT_I4);
            EXPECT_EQ(out.Get().lVal, c.Integer);
        } else {
            EXPECT_EQ(out.Get().vt, VT_BSTR);
            EXPECT_EQ(AnsiFromBstr(out.Get().bstrVal), c.Text);
        }
    }
}

TEST(VariantChangeType, InPlaceReplacesTheOwnedValue) {
    OleVariant value = Text("42");
    // Source and destination are the same variant, so the new value must be complete before the
    // old text is freed. The way back to text meets the same demand.
    ASSERT_EQ(VariantChangeType(&value, &value, 0, VT_I4), S_OK);
    EXPECT_EQ(value.Get().vt, VT_I4);
    EXPECT_EQ(value.Get().lVal, 42);
    ASSERT_EQ(VariantChangeType(&value, &value, 0, VT_BSTR), S_OK);
    EXPECT_EQ(AnsiFromBstr(value.Get().bstrVal), "42");
}

TEST(VariantMakers, BuildTheArraysTheComponentReturns) {
    // Outer lists become the first index and inner lists the second, so the 2 of {{1, 2}, {3, 4}}
    // is found at {0, 1}. Each number sits in a variant of its own, which is why the element type
    // is VT_VARIANT.
    OleVariant matrix = Owned(VariantFromInt32Matrix({{1, 2}, {3, 4}}));
    ASSERT_EQ(matrix.Get().vt, VT_ARRAY | VT_VARIANT);
    SAFEARRAY* array = matrix.Get().parray;
    ASSERT_EQ(SafeArrayGetDim(array), 2u);
    const struct {
        LONG I, J;
        int32_t Value;
    } elements[] = {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}, {1, 1, 4}};
    for (const auto& e : elements) {
        const LONG indices[2] = {e.I, e.J};
        OleVariant element;
        ASSERT_EQ(SafeArrayGetElement(array, indices, &element), S_OK);
        EXPECT_EQ(element.Get().vt, VT_I4);
        EXPECT_EQ(element.Get().lVal, e.Value);
    }

    // Three values from lower bound -1 take the indices -1, 0 and 1.
    OleVariant bounded = Owned(VariantFromInt32Array({5, 6, 7}, {{3, -1}}));
    LONG low = 0, high = 0;
    SafeArrayGetLBound(bounded.Get().parray, 1, &low);
    SafeArrayGetUBound(bounded.Get().parray, 1, &high);
    EXPECT_EQ(low, -1);
    EXPECT_EQ(high, 1);
    // The number of values has to match the size given by the bounds: two values cannot fill three
    // places.
    EXPECT_THROW(VariantFromInt32Array({1, 2}, {{3, 0}}), EVariantError);

    // The bytes include a zero and 0xFF, so treating them as text, or stopping at the zero, would
    // be noticed in the comparison.
    const unsigned char bytes[] = {0x42, 0x4D, 0x00, 0xFF};
    OleVariant image = Owned(VariantFromBytes(bytes, sizeof bytes));
    ASSERT_EQ(image.Get().vt, VT_ARRAY | VT_UI1);
    SafeArrayGetUBound(image.Get().parray, 1, &high);
    SafeArrayGetLBound(image.Get().parray, 1, &low);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 3);
    EXPECT_EQ(std::memcmp(image.Get().parray->pvData, bytes, sizeof bytes), 0);
    // No bytes still give an array, an empty one whose upper bound is -1, and the null pointer is
    // accepted with size 0.
    OleVariant none = Owned(VariantFromBytes(nullptr, 0));
    SafeArrayGetUBound(none.Get().parray, 1, &high);
    EXPECT_EQ(high, -1);

    OleVariant text = Owned(VariantFromAnsi("Tessaline"));
    EXPECT_EQ(VarToStr(text.Get()), "Tessaline");
    EXPECT_EQ(VarToStr(Owned(VariantFromBool(true)).Get()), "True");
    EXPECT_EQ(VarToInt32(Owned(VariantFromInt32(-9)).Get()), -9);
}

}  // namespace
