// The conversions between script values and canvas values: colour texts and names, name lookup, point
// lists from two-dimensional arrays, and the colour text of a colour value.
#include "ScriptValues.h"
#include "painter/ColorNames.h"
#include "painter/Funcs.h"
#include <climits>

namespace {

// The starting value would read "#7F7F7F", so a conversion that reports success without writing a
// colour cannot pass for black or for any other expected result.
std::string ColorTextOf(const VARIANT& value) {
    TColor color = TColor(0x7F7F7F7F);
    EXPECT_EQ(VariantToColor(value, color), S_OK);
    return ColorToText(color);
}

// ---- VariantToColor -------------------------------------------------------------------------------

struct ColorCase {
    std::string text;
    // Written as ColorToText gives it: a number sign and six upper-case digits, red first.
    std::string expected;
};

// The quotes make leading and trailing blanks visible, which are the whole difference between
// cases such as " red" and "red ".
std::ostream& operator<<(std::ostream& out, const ColorCase& c) {
    return out << '"' << c.text << '"';
}

class ColorText : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorText, ConvertsToItsColour) {
    EXPECT_EQ(ColorTextOf(Text(GetParam().text).Get()), GetParam().expected) << GetParam().text;
}

// Digits are taken in pairs for red, green and blue, and what follows the sixth is ignored. A pair
// with one digit counts as that digit's value and a missing pair as 0: "#ABC" gives AB, 0C and 00,
// not the doubled digits of the CSS short form.
INSTANTIATE_TEST_SUITE_P(
    NumberSign, ColorText,
    ::testing::Values(ColorCase{"#FF8000", "#FF8000"}, ColorCase{"#ff8000", "#FF8000"},
                      ColorCase{"#Ff80a0", "#FF80A0"}, ColorCase{"#FF8000AA", "#FF8000"},
                      ColorCase{"#FF8000 trailing", "#FF8000"}, ColorCase{"#12345", "#123405"},
                      ColorCase{"#ABC", "#AB0C00"}, ColorCase{"#1234", "#123400"},
                      ColorCase{"#12", "#120000"}, ColorCase{"#1", "#010000"},
                      ColorCase{"#000000", "#000000"}, ColorCase{"#FFFFFF", "#FFFFFF"},
                      ColorCase{"#010203", "#010203"}));

// A text without the number sign is looked up as a whole, in any case and without trimming. An
// unknown name is no error but gives black, and so does "255". Of the grey spellings tried here,
// "lightgrey" is known with an e and "gray" with an a; their counterparts are not.
INSTANTIATE_TEST_SUITE_P(
    Names, ColorText,
    ::testing::Values(ColorCase{"red", "#FF0000"}, ColorCase{"Red", "#FF0000"}, ColorCase{"RED", "#FF0000"},
                      ColorCase{"rEd", "#FF0000"}, ColorCase{" red", "#000000"},
                      ColorCase{"red ", "#000000"}, ColorCase{"re d", "#000000"},
                      ColorCase{"darkseagreen", "#8FBC8B"}, ColorCase{"DarkSeaGreen", "#8FBC8B"},
                      ColorCase{"lightgrey", "#D3D3D3"}, ColorCase{"lightgray", "#000000"},
                      ColorCase{"grey", "#000000"}, ColorCase{"darkgrey", "#000000"},
                      ColorCase{"dimgrey", "#000000"}, ColorCase{"slategrey", "#000000"},
                      ColorCase{"darkslategrey", "#000000"}, ColorCase{"lightslategrey", "#000000"},
                      ColorCase{"gray", "#808080"}, ColorCase{"aqua", "#00FFFF"}, ColorCase{"cyan", "#00FFFF"},
                      ColorCase{"fuchsia", "#FF00FF"}, ColorCase{"magenta", "#FF00FF"},
                      ColorCase{"nosuchcolour", "#000000"}, ColorCase{"", "#000000"},
                      ColorCase{"255", "#000000"}, ColorCase{"red\tx", "#000000"}));

// The expected colours are spelled out here and not taken from ColorNames, so a wrong entry there
// cannot confirm itself.
TEST(ColorNameTable, EveryNameGivesItsColourInAnyCase) {
    const std::vector<std::pair<std::string, std::string>> table = {
        // clang-format off
    {"aliceblue", "#F0F8FF"}, {"antiquewhite", "#FAEBD7"}, {"aqua", "#00FFFF"}, {"aquamarine", "#7FFFD4"},
    {"azure", "#F0FFFF"}, {"beige", "#F5F5DC"}, {"bisque", "#FFE4C4"}, {"black", "#000000"},
    {"blanchedalmond", "#FFEBCD"}, {"blue", "#0000FF"}, {"blueviolet", "#8A2BE2"}, {"brown", "#A52A2A"},
    {"burlywood", "#DEB887"}, {"cadetblue", "#5F9EA0"}, {"chartreuse", "#7FFF00"}, {"chocolate", "#D2691E"},
    {"coral", "#FF7F50"}, {"cornflowerblue", "#6495ED"}, {"cornsilk", "#FFF8DC"}, {"crimson", "#DC143C"},
    {"cyan", "#00FFFF"}, {"darkblue", "#00008B"}, {"darkcyan", "#008B8B"}, {"darkgoldenrod", "#B8860B"},
    {"darkgray", "#A9A9A9"}, {"darkgreen", "#006400"}, {"darkkhaki", "#BDB76B"}, {"darkmagenta", "#8B008B"},
    {"darkolivegreen", "#556B2F"}, {"darkorange", "#FF8C00"}, {"darkorchid", "#9932CC"},
    {"darkred", "#8B0000"}, {"darksalmon", "#E9967A"}, {"darkseagreen", "#8FBC8B"},
    {"darkslateblue", "#483D8B"}, {"darkslategray", "#2F4F4F"}, {"darkturquoise", "#00CED1"},
    {"darkviolet", "#9400D3"}, {"deeppink", "#FF1493"}, {"deepskyblue", "#00BFFF"}, {"dimgray", "#696969"},
    {"dodgerblue", "#1E90FF"}, {"firebrick", "#B22222"}, {"floralwhite", "#FFFAF0"},
    {"forestgreen", "#228B22"}, {"fuchsia", "#FF00FF"}, {"gainsboro", "#DCDCDC"}, {"ghostwhite", "#F8F8FF"},
    {"gold", "#FFD700"}, {"goldenrod", "#DAA520"}, {"gray", "#808080"}, {"green", "#008000"},
    {"greenyellow", "#ADFF2F"}, {"honeydew", "#F0FFF0"}, {"hotpink", "#FF69B4"}, {"indianred", "#CD5C5C"},
    {"indigo", "#4B0082"}, {"ivory", "#FFFFF0"}, {"khaki", "#F0E68C"}, {"lavender", "#E6E6FA"},
    {"lavenderblush", "#FFF0F5"}, {"lawngreen", "#7CFC00"}, {"lemonchiffon", "#FFFACD"},
    {"lightblue", "#ADD8E6"}, {"lightcoral", "#F08080"}, {"lightcyan", "#E0FFFF"},
    {"lightgoldenrodyellow", "#FAFAD2"}, {"lightgreen", "#90EE90"}, {"lightgrey", "#D3D3D3"},
    {"lightpink", "#FFB6C1"}, {"lightsalmon", "#FFA07A"}, {"lightseagreen", "#20B2AA"},
    {"lightskyblue", "#87CEFA"}, {"lightslategray", "#778899"}, {"lightsteelblue", "#B0C4DE"},
    {"lightyellow", "#FFFFE0"}, {"lime", "#00FF00"}, {"limegreen", "#32CD32"}, {"linen", "#FAF0E6"},
    {"magenta", "#FF00FF"}, {"maroon", "#800000"}, {"mediumaquamarine", "#66CDAA"},
    {"mediumblue", "#0000CD"}, {"mediumorchid", "#BA55D3"}, {"mediumpurple", "#9370DB"},
    {"mediumseagreen", "#3CB371"}, {"mediumslateblue", "#7B68EE"}, {"mediumspringgreen", "#00FA9A"},
    {"mediumturquoise", "#48D1CC"}, {"mediumvioletred", "#C71585"}, {"midnightblue", "#191970"},
    {"mintcream", "#F5FFFA"}, {"mistyrose", "#FFE4E1"}, {"moccasin", "#FFE4B5"}, {"navajowhite", "#FFDEAD"},
    {"navy", "#000080"}, {"oldlace", "#FDF5E6"}, {"olive", "#808000"}, {"olivedrab", "#6B8E23"},
    {"orange", "#FFA500"}, {"orangered", "#FF4500"}, {"orchid", "#DA70D6"}, {"palegoldenrod", "#EEE8AA"},
    {"palegreen", "#98FB98"}, {"paleturquoise", "#AFEEEE"}, {"palevioletred", "#DB7093"},
    {"papayawhip", "#FFEFD5"}, {"peachpuff", "#FFDAB9"}, {"peru", "#CD853F"}, {"pink", "#FFC0CB"},
    {"plum", "#DDA0DD"}, {"powderblue", "#B0E0E6"}, {"purple", "#800080"}, {"red", "#FF0000"},
    {"rosybrown", "#BC8F8F"}, {"royalblue", "#4169E1"}, {"saddlebrown", "#8B4513"}, {"salmon", "#FA8072"},
    {"sandybrown", "#F4A460"}, {"seagreen", "#2E8B57"}, {"seashell", "#FFF5EE"}, {"sienna", "#A0522D"},
    {"silver", "#C0C0C0"}, {"skyblue", "#87CEEB"}, {"slateblue", "#6A5ACD"}, {"slategray", "#708090"},
    {"snow", "#FFFAFA"}, {"springgreen", "#00FF7F"}, {"steelblue", "#4682B4"}, {"tan", "#D2B48C"},
    {"teal", "#008080"}, {"thistle", "#D8BFD8"}, {"tomato", "#FF6347"}, {"turquoise", "#40E0D0"},
    {"violet", "#EE82EE"}, {"wheat", "#F5DEB3"}, {"white", "#FFFFFF"}, {"whitesmoke", "#F5F5F5"},
    {"yellow", "#FFFF00"}, {"yellowgreen", "#9ACD32"},
        // clang-format on
    };
    // Guards this list against a lost row, which the loop below would pass over in silence.
    ASSERT_EQ(table.size(), 140u);
    for (const auto& [name, color] : table) {
        EXPECT_EQ(ColorTextOf(Text(name).Get()), color) << name;
        EXPECT_EQ(ColorTextOf(Text(AnsiUpperCase(name)).Get()), color) << name;
    }
}

// Strictly ascending order also rules out duplicates. Together with the count, this means that
// adding a name requires changes to both tests and a place at the right spot in the table.
TEST(ColorNameTable, HoldsExactlyTheNamesInAlphabeticalOrder) {
    ASSERT_EQ(std::size(ColorNames), 140u);
    for (size_t i = 1; i < std::size(ColorNames); ++i)
        EXPECT_LT(ColorNames[i - 1].Name, ColorNames[i].Name) << "entry " << i;
    for (const TColorName& entry : ColorNames) {
        // ColorToText drops the top byte, so the colour texts compared elsewhere could not reveal
        // one that is set. In VCL colour values that byte marks system colours.
        EXPECT_EQ(uint32_t(entry.Color) >> 24, 0u) << entry.Name << ": a script never makes a system colour";
        // Lower case throughout also keeps the order above plain, as capitals would sort before
        // all small letters.
        EXPECT_EQ(AnsiLowerCase(std::string(entry.Name)), entry.Name);
    }
}

// Numbers succeed but are not taken as colour values: 255 used directly as a TColor would be red,
// "#FF0000", yet black is expected. A script has to pass a text to choose a colour.
TEST(VariantToColor, NumbersAndEmptyAreNoColours) {
    EXPECT_EQ(ColorTextOf(Int(255).Get()), "#000000");
    EXPECT_EQ(ColorTextOf(Int(0xFFFFFF).Get()), "#000000");
    EXPECT_EQ(ColorTextOf(Real(1.5).Get()), "#000000");
    EXPECT_EQ(ColorTextOf(Small(-1).Get()), "#000000");
    EXPECT_EQ(ColorTextOf(Boolean(true).Get()), "#000000");
    EXPECT_EQ(ColorTextOf(Empty().Get()), "#000000");
}

// Two kinds of reference are covered: one to a whole VARIANT and one straight to a BSTR.
TEST(VariantToColor, LooksThroughReferences) {
    OleVariant red = Text("red");
    const VARIANT byVariant = VariantReference(red);
    EXPECT_EQ(ColorTextOf(byVariant), "#FF0000");
    // This copies only the pointer. The string still belongs to red, and byText points at this
    // local variable, so both must live until the conversion is done.
    BSTR text = red.Get().bstrVal;
    VARIANT byText;
    VariantInit(&byText);
    byText.vt = VT_BYREF | VT_BSTR;
    byText.pbstrVal = &text;
    EXPECT_EQ(ColorTextOf(byText), "#FF0000");
}

// The raw value is checked because a round trip through ColorToText would hide red and blue being
// swapped in both directions. "#112233" has to become 0x00332211.
TEST(VariantToColor, RedGreenBlueLandInTheLowMiddleAndHighBytes) {
    TColor color = 0;
    ASSERT_EQ(VariantToColor(Text("#112233").Get(), color), S_OK);
    EXPECT_EQ(uint32_t(color), 0x00332211u);
    ASSERT_EQ(VariantToColor(Text("navy").Get(), color), S_OK);
    EXPECT_EQ(uint32_t(color), 0x00800000u);
}

// Shared by the failure tests for colours and for points. Holding a function instead of a value
// means that the OLE value is built inside the running test and not while the parameter list is
// set up.
struct MadeValue {
    std::string label;
    std::function<OleVariant()> make;
};

std::ostream& operator<<(std::ostream& out, const MadeValue& c) {
    return out << c.label;
}

class ColorFailure : public ::testing::TestWithParam<MadeValue> {};

// The painter's setters do leave an error record for such values, so it must be added above this
// conversion. Clearing the thread's error object first makes sure that a record found afterwards
// stems from this call.
TEST_P(ColorFailure, FailsWithTheBareStatus) {
    const OleVariant value = GetParam().make();
    SetErrorInfo(0, nullptr);
    TColor color = TColor(0x00123456);
    EXPECT_EQ(VariantToColor(value.Get(), color), E_UNEXPECTED) << GetParam().label;
    EXPECT_FALSE(TakeErrorRecord().has_value()) << "a conversion carries no message of its own";
}

// One bad character among the six digits fails the whole text, even in the last pair as in
// "#0000FZ". Blanks and signs, which a lenient number parser would accept, fail too. This differs
// from short texts and from characters after the sixth digit, which are accepted.
INSTANTIATE_TEST_SUITE_P(
    Values, ColorFailure,
    ::testing::Values(MadeValue{"sign alone", [] { return Text("#"); }},
                      MadeValue{"not hexadecimal", [] { return Text("#GG0000"); }},
                      MadeValue{"letter among the blue digits", [] { return Text("#0000FZ"); }},
                      MadeValue{"blank inside", [] { return Text("# 12345"); }},
                      MadeValue{"sign inside", [] { return Text("#-10000"); }},
                      MadeValue{"second sign", [] { return Text("##0000"); }},
                      MadeValue{"null", [] { return Null(); }},
                      MadeValue{"array", [] { return Matrix({{1, 2}, {3, 4}}); }},
                      MadeValue{"vector", [] { return Vector({255}); }}));

// ---- ColorFromName and IndexOfName -------------------------------------------------------------------

TEST(ColorFromName, WritesOnlyAKnownName) {
    // An unknown name returns S_OK and leaves the target as it was, so callers cannot tell from
    // the status whether a colour was found. The black that VariantToColor gives for unknown names
    // is not written by this function.
    TColor color = TColor(0x00123456);
    EXPECT_EQ(ColorFromName("nosuch", color), S_OK);
    EXPECT_EQ(uint32_t(color), 0x00123456u);
    EXPECT_EQ(ColorFromName(" navy", color), S_OK);
    EXPECT_EQ(uint32_t(color), 0x00123456u) << "names are not trimmed";
    EXPECT_EQ(ColorFromName("NaVy", color), S_OK);
    EXPECT_EQ(uint32_t(color), 0x00800000u);
}

struct IndexCase {
    std::string name;
    // Zero-based position in the list, or -1 when the name is not in it.
    int32_t expected;
};

std::ostream& operator<<(std::ostream& out, const IndexCase& c) {
    return out << '"' << c.name << '"';
}

class NameIndex : public ::testing::TestWithParam<IndexCase> {};

// The list is built to separate the rules: "gamma" stands at 2 and 4, so the first match wins,
// while "Beta" at 1 and "beta" at 3 are told apart, so case counts here, unlike in the colour
// names.
TEST_P(NameIndex, FindsTheFirstExactMatch) {
    static const std::string_view names[] = {"alpha", "Beta", "gamma", "beta", "gamma", ""};
    // Neither -1 nor a valid position, so a lookup that writes nothing is noticed.
    int32_t index = 99;
    EXPECT_EQ(IndexOfName(GetParam().name, names, index), S_OK);
    EXPECT_EQ(index, GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Lookups, NameIndex,
                         ::testing::Values(IndexCase{"alpha", 0}, IndexCase{"Beta", 1}, IndexCase{"beta", 3},
                                           IndexCase{"BETA", -1}, IndexCase{"gamma", 2},
                                           IndexCase{"", 5}, IndexCase{"alph", -1},
                                           IndexCase{"alpha ", -1}, IndexCase{"delta", -1}));

// Finding nothing is a success with -1 written over the old value, whereas ColorFromName leaves
// its target untouched.
TEST(IndexOfName, EmptyListFindsNothing) {
    int32_t index = 7;
    EXPECT_EQ(IndexOfName("x", std::span<const std::string_view>{}, index), S_OK);
    EXPECT_EQ(index, -1);
}

// ---- ColorToText ---------------------------------------------------------------------------------

TEST(ColorToText, RedGreenBlueInUpperCaseTopByteHidden) {
    // Red is the lowest byte of the value but comes first in the text, so the bytes appear in
    // reverse: 0x00332211 reads "#112233".
    EXPECT_EQ(ColorToText(TColor(0x00332211)), "#112233");
    EXPECT_EQ(ColorToText(TColor(0x00ABCDEF)), "#EFCDAB");
    // The top byte is masked off and not looked up: what remains is 08 in the red byte. A system
    // colour therefore has to be resolved before it is passed in.
    EXPECT_EQ(ColorToText(TColor(0xFF000008)), "#080000");
    EXPECT_EQ(ColorToText(TColor(0x1FFFFFFF)), "#FFFFFF");
    EXPECT_EQ(ColorToText(TColor(-1)), "#FFFFFF");
    EXPECT_EQ(ColorToText(TColor(0)), "#000000");
}

// ---- VariantToPoints -----------------------------------------------------------------------------

using PointList = std::vector<std::pair<int32_t, int32_t>>;

// Keeps the order of the points, which the comparisons rely on, and turns them into pairs that
// GoogleTest can compare and print.
PointList PointsOf(const VARIANT& value) {
    TPoints points;
    EXPECT_EQ(VariantToPoints(value, points), S_OK);
    PointList list;
    for (const TPoint& point : points) list.emplace_back(point.X, point.Y);
    return list;
}

// Element [i, j] of the arrays below encodes its indices, so a point tells which elements it came from.
OleVariant Coded(ULONG rows, ULONG columns, LONG lowRow = 0, LONG lowColumn = 0) {
    // Each dimension is given as its element count and its lower bound, and the callback receives
    // the real indices. With a lower bound of -1 the element at [0, 0] is therefore still 0.
    return VariantArray({{rows, lowRow}, {columns, lowColumn}},
                        [](const std::vector<LONG>& i) { return Int(int32_t(100 * i[0] + i[1])); });
}

struct PointsCase {
    std::string label;
    ULONG rows, columns;
    // Lowest index of each dimension. The upper bound, which decides the number of points, is this
    // plus the count minus 1.
    LONG lowRow, lowColumn;
    PointList expected;
};

std::ostream& operator<<(std::ostream& out, const PointsCase& c) {
    return out << c.label;
}

class PointsShape : public ::testing::TestWithParam<PointsCase> {};

// The number of points is the upper bound and not the element count, so with indices from 0 the
// last row or column is left unread. Rows are points when the columns end at 2 or below; in the
// cases with columns ending at 3 or above, each column is a point, with X in row 0 and Y in row 1.
TEST_P(PointsShape, ReadsTheUpperBoundManyPoints) {
    const PointsCase& c = GetParam();
    EXPECT_EQ(PointsOf(Coded(c.rows, c.columns, c.lowRow, c.lowColumn).Get()), c.expected) << c.label;
}

// In "4 x 2" the rows end at 3, which gives three points from rows 0 to 2. In "2 x 6" the columns
// end at 5, which gives five points. Reading starts at index 0 even if the array starts lower:
// five rows from -1 end at 3 and give three points, while three rows from -10 end at -8 and give
// none. Five columns from -2 end at 2 and so still count as row form.
INSTANTIATE_TEST_SUITE_P(
    Forms, PointsShape,
    ::testing::Values(
        PointsCase{"4 x 2 rows 0..2", 4, 2, 0, 0, {{0, 1}, {100, 101}, {200, 201}}},
        PointsCase{"4 x 3 third column unread", 4, 3, 0, 0, {{0, 1}, {100, 101}, {200, 201}}},
        PointsCase{"2 x 6 columns 0..4", 2, 6, 0, 0, {{0, 100}, {1, 101}, {2, 102}, {3, 103}, {4, 104}}},
        PointsCase{"3 x 4 third row unread", 3, 4, 0, 0, {{0, 100}, {1, 101}, {2, 102}}},
        PointsCase{"2 x 2 one point", 2, 2, 0, 0, {{0, 1}}},
        PointsCase{"2 x 3 is row form", 2, 3, 0, 0, {{0, 1}}},
        PointsCase{"1 x 2 empty", 1, 2, 0, 0, {}},
        PointsCase{"1 x 1 empty", 1, 1, 0, 0, {}},
        PointsCase{"1 x 3 empty", 1, 3, 0, 0, {}},
        PointsCase{"rows from -1: indices from 0", 5, 2, -1, 0, {{0, 1}, {100, 101}, {200, 201}}},
        PointsCase{"columns from -2: row form, indices from 0", 2, 5, 0, -2, {{0, 1}}},
        PointsCase{"rows far below 0 give no point", 3, 2, -10, 0, {}}));

class PointsFailure : public ::testing::TestWithParam<MadeValue> {};

// The list starts with two points so that an empty one afterwards proves it was cleared. This also
// covers failures met halfway, where earlier points had already converted.
TEST_P(PointsFailure, FailsWithAnEmptyList) {
    const OleVariant value = GetParam().make();
    TPoints points = {TPoint{1, 2}, TPoint{3, 4}};
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(VariantToPoints(value.Get(), points), E_UNEXPECTED) << GetParam().label;
    EXPECT_TRUE(points.empty()) << GetParam().label;
    EXPECT_FALSE(TakeErrorRecord().has_value());
}

// The arguments pair each count with its lower bound, unlike those of Coded. Every element is a
// plain 1, so a failure can only come from the bounds.
OleVariant NearTopBound(ULONG rows, LONG lowRow, ULONG columns, LONG lowColumn) {
    return VariantArray({{rows, lowRow}, {columns, lowColumn}}, [](const std::vector<LONG>&) { return Int(1); });
}

// Index 0 has to exist in each dimension that is read, so a lower bound of 1 fails in either form.
// With two rows from 2^31 - 2 the upper bound is 2^31 - 1, which would mean that many points, yet
// row 0 is not there and the call has to fail. Columns starting at -2^31 end far below 0 and fail
// for the same reason.
INSTANTIATE_TEST_SUITE_P(
    Values, PointsFailure,
    ::testing::Values(
        MadeValue{"number", [] { return Int(5); }}, MadeValue{"text", [] { return Text("1,2"); }},
        MadeValue{"empty", [] { return Empty(); }}, MadeValue{"null", [] { return Null(); }},
        MadeValue{"one dimension", [] { return Vector({1, 2, 3, 4}); }},
        MadeValue{"rows from 1", [] { return Coded(4, 2, 1, 0); }},
        MadeValue{"columns from 1", [] { return Coded(4, 2, 0, 1); }},
        MadeValue{"columns from 1, column form", [] { return Coded(2, 6, 0, 1); }},
        MadeValue{"rows from 1, column form", [] { return Coded(2, 6, 1, 0); }},
        MadeValue{"one column", [] { return Coded(4, 1); }},
        MadeValue{"one row, column form", [] { return Coded(1, 6); }},
        MadeValue{"row bound near 2^31", [] { return NearTopBound(2, LONG(INT32_MAX - 1), 2, 0); }},
        MadeValue{"column bound near 2^31", [] { return NearTopBound(2, 0, 3, LONG(INT32_MAX - 2)); }},
        MadeValue{"column bound at -2^31", [] { return NearTopBound(4, 0, 2, LONG(INT32_MIN)); }},
        MadeValue{"text element", [] {
                         // Row 1 is the second of the two points read, so the first has already
                         // converted when this one fails.
                         return VariantArray({{3, 0}, {2, 0}}, [](const std::vector<LONG>& i) {
                             return i[0] == 1 ? Text("abc") : Int(1);
                         });
                     }},
        MadeValue{"null element", [] {
                         // Only the Y of the first point is Null, which shows that Null is refused
                         // and not read as 0.
                         return VariantArray({{3, 0}, {2, 0}}, [](const std::vector<LONG>& i) {
                             return i[1] == 1 && i[0] == 0 ? Null() : Int(1);
                         });
                     }},
        MadeValue{"element beyond 32 bits", [] {
                         // The value is numeric but does not fit a 32-bit integer, so it must fail
                         // and not wrap around.
                         return VariantArray({{2, 0}, {2, 0}}, [](const std::vector<LONG>&) { return Real(1e12); });
                     }},
        MadeValue{"third dimension from 1", [] {
                         // A third dimension is read at index 0, which this one lacks.
                         return VariantArray({{3, 0}, {2, 0}, {1, 1}}, [](const std::vector<LONG>&) { return Int(1); });
                     }},
        MadeValue{"typed text that is no number", [] { return TextMatrix({{"1", "x"}, {"3", "4"}}); }}));

TEST(VariantToPoints, ElementsConvertLikeScriptIntegers) {
    // Rows end at 3, so three points are read, and point k takes cases 2k and 2k + 1. Halves round
    // to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0. An Empty element counts as
    // 0.
    const OleVariant mixed = VariantArray({{4, 0}, {2, 0}}, [](const std::vector<LONG>& i) -> OleVariant {
        switch (i[0] * 2 + i[1]) {
            case 0: return Text("12");
            case 1: return Real(2.5);
            case 2: return Real(3.5);
            case 3: return Empty();
            case 4: return Small(-7);
            case 5: return Real(-0.5);
            default: return Null();   // row 3 is never read
        }
    });
    EXPECT_EQ(PointsOf(mixed.Get()), (PointList{{12, 2}, {4, 0}, {-7, 0}}));
}

TEST(VariantToPoints, TypedArrays) {
    EXPECT_EQ(PointsOf(Int32Matrix({{1, 2}, {3, 4}, {5, 6}}).Get()), (PointList{{1, 2}, {3, 4}}));
    EXPECT_EQ(PointsOf(Int32Matrix({{1, 2, 3, 4}, {5, 6, 7, 8}}).Get()), (PointList{{1, 5}, {2, 6}, {3, 7}}));
    EXPECT_EQ(PointsOf(DoubleMatrix({{1.5, 2.5}, {0, 0}}).Get()), (PointList{{2, 2}}));
    EXPECT_EQ(PointsOf(TextMatrix({{"7", "-8"}, {"", ""}}).Get()), (PointList{{7, -8}}));
}

TEST(VariantToPoints, ArraysByReference) {
    OleVariant array = Int32Matrix({{1, 2}, {3, 4}, {5, 6}});
    // The view refers to the array held by the variable above, so that variable must outlive it.
    ArrayReference reference(array);
    EXPECT_EQ(PointsOf(reference.View), (PointList{{1, 2}, {3, 4}}));
    OleVariant variants = Matrix({{9, 8}, {7, 6}});
    EXPECT_EQ(PointsOf(VariantReference(variants)), (PointList{{9, 8}}));

    // Both levels of the pointer can be null: first pparray points at a null array, then pparray
    // itself is null. Each has to give an error and not a crash.
    SAFEARRAY* none = nullptr;
    VARIANT nullTarget;
    VariantInit(&nullTarget);
    nullTarget.vt = VT_BYREF | VT_ARRAY | VT_VARIANT;
    nullTarget.pparray = &none;
    TPoints points;
    EXPECT_EQ(VariantToPoints(nullTarget, points), E_UNEXPECTED);
    nullTarget.pparray = nullptr;
    EXPECT_EQ(VariantToPoints(nullTarget, points), E_UNEXPECTED);
}

// The last digit of each element is its third index, so a value ending in 1 would reveal a read
// from the second plane. Rows end at 2, which gives two points: {0, 10} from row 0 and {100, 110}
// from row 1.
TEST(VariantToPoints, ThreeDimensionsReadAtTheFirstPlane) {
    const OleVariant cube = VariantArray({{3, 0}, {2, 0}, {2, 0}}, [](const std::vector<LONG>& i) {
        return Int(int32_t(100 * i[0] + 10 * i[1] + i[2]));
    });
    EXPECT_EQ(PointsOf(cube.Get()), (PointList{{0, 10}, {100, 110}}));
}

}  // namespace
