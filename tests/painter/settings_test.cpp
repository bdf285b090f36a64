// The drawing settings, as a script host calls them: each property's vocabulary, its rule for telling a
// name from a code, and what it does with values it does not know.
#include "ScriptValues.h"
#include <cctype>
#include <climits>
#include <tuple>

namespace {

using Getter = HRESULT (IPainter::*)(VARIANT*);
using Setter = HRESULT (IPainter::*)(VARIANT);

// Describes one property by its pair of accessors, so that the tests can run the same steps on
// each of them through member pointers.
struct NamedSetting {
    std::string name;
    Getter get;
    Setter set;
    std::string start;   // a value other than the default, set before each case
};

// The start value has to read back exactly as written here, because the test compares it before
// trying a case. It also has to differ from the default, or "kept" and "reset" would look alike.
const NamedSetting CopyMode{"CopyMode", &IPainter::Get_CopyMode, &IPainter::Set_CopyMode, "cmBlackness"};
// The start value matters most here, because an unknown text clears the flags instead of keeping
// them: "Default" read after ETO_PDY shows that something was cleared.
const NamedSetting TextFlag{"TextFlag", &IPainter::Get_TextFlag, &IPainter::Set_TextFlag, "ETO_PDY"};
const NamedSetting PenMode{"PenMode", &IPainter::Get_PenMode, &IPainter::Set_PenMode, "pmXor"};
const NamedSetting PenStyle{"PenStyle", &IPainter::Get_PenStyle, &IPainter::Set_PenStyle, "psDot"};
const NamedSetting BrushStyle{"BrushStyle", &IPainter::Get_BrushStyle, &IPainter::Set_BrushStyle, "bsCross"};
const NamedSetting FontCharset{"FontCharset", &IPainter::Get_FontCharset, &IPainter::Set_FontCharset,
                               "GREEK_CHARSET"};

// Reads a setting through its getter and returns the text as a std::string of its own. A wrong
// status or type is reported under the setting's name, but the test goes on.
std::string Read(IPainter* painter, const NamedSetting& setting) {
    OleVariant result;
    EXPECT_EQ((painter->*setting.get)(&result), S_OK) << setting.name;
    EXPECT_EQ(result.Get().vt, VT_BSTR) << setting.name;
    return TextOf(result.Get());
}

struct SettingCase {
    // Points at one of the constants above, which live as long as the program; a case must not
    // refer to a temporary.
    const NamedSetting* setting;
    std::string label;
    // Builds the argument when the test runs, not when the list of cases is made, so no OLE value
    // has to be kept inside the case.
    std::function<OleVariant()> value;
    std::string expected;   // the name read back afterwards
};

// GoogleTest uses this operator to print a parameter; without it a failure would show the bytes of
// the struct.
std::ostream& operator<<(std::ostream& out, const SettingCase& c) {
    return out << c.setting->name << " " << c.label;
}

// Cases that read back a fixed name.
SettingCase Gives(const NamedSetting& setting, std::string label, std::function<OleVariant()> value,
                  std::string expected) {
    // Keeps the address of the setting, so the caller has to pass a named constant.
    return SettingCase{&setting, std::move(label), std::move(value), std::move(expected)};
}
// The lambda copies the name, since it runs long after this function's arguments are gone.
SettingCase NameGives(const NamedSetting& setting, const std::string& name, const std::string& expected) {
    return Gives(setting, "name " + name, [name] { return Text(name); }, expected);
}
// Passes the code as an integer variant. Several properties treat the number 19 and the text "19"
// differently, which is why names and codes have separate helpers.
SettingCase CodeGives(const NamedSetting& setting, int32_t code, const std::string& expected) {
    return Gives(setting, "code " + std::to_string(code), [code] { return Int(code); }, expected);
}
// Cases that leave the start value in place.
SettingCase NameKeeps(const NamedSetting& setting, const std::string& name) {
    // Expecting the start value is how a case says that the setter ignored its argument.
    return NameGives(setting, name, setting.start);
}
// The code is ignored without an error: the test still requires S_OK from the setter.
SettingCase CodeKeeps(const NamedSetting& setting, int32_t code) {
    return CodeGives(setting, code, setting.start);
}

class PainterSetting : public ::testing::TestWithParam<SettingCase> {
protected:
    // Without an image each setter would fail before it looked at its argument.
    void SetUp() override { ASSERT_EQ(p->CreateImage(10, 10), S_OK); }
    PainterRef p;
};

// Puts the start value in place, applies the case, and reads the name back. An unknown name or
// code must pass silently, with S_OK and no record, and only the name read afterwards tells
// whether it was kept, cleared or replaced.
TEST_P(PainterSetting, ReadsBackTheExpectedName) {
    const SettingCase& c = GetParam();
    const NamedSetting& setting = *c.setting;
    ASSERT_EQ((p.Get()->*setting.set)(Text(setting.start).Get()), S_OK);
    // Confirms that the start value took effect; otherwise a case that expects it to be kept would
    // prove nothing.
    ASSERT_EQ(Read(p.Get(), setting), setting.start);
    // Held in a variable so that the value outlives the call it is passed to.
    const OleVariant value = c.value();
    SetErrorInfo(0, nullptr);
    EXPECT_EQ((p.Get()->*setting.set)(value.Get()), S_OK) << "no setter reports an unknown name or code";
    EXPECT_FALSE(TakeErrorRecord().has_value());
    EXPECT_EQ(Read(p.Get(), setting), c.expected);
}

// Test names may hold only letters, digits and underscores and must be unique. Labels such as
// "name cmsrcand" with a space before or after the name come close to each other once cleaned, so
// the index goes in front: the first case becomes "0_name_cmsrccopy".
std::string CaseName(const ::testing::TestParamInfo<SettingCase>& info) {
    std::string name = std::to_string(info.index) + "_";
    // isalnum is undefined for negative values, which a plain char may hold, hence the cast.
    for (const char c : info.param.label) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// ---- CopyMode ----

std::vector<SettingCase> CopyModeCases() {
    // Each row holds the lower-case name, the code, and the spelling that the getter returns.
    const std::vector<std::tuple<std::string, int32_t, std::string>> rows = {
        {"cmsrccopy", 19, "cmSrcCopy"},     {"cmblackness", 1, "cmBlackness"},
        {"cmwhiteness", 2, "cmWhiteness"},  {"cmdstinvert", 3, "cmDstInvert"},
        {"cmmergecopy", 6, "cmMergeCopy"},  {"cmmergepaint", 7, "cmMergePaint"},
        {"cmnotsrccopy", 10, "cmNotSrcCopy"}, {"cmnotsrcerase", 11, "cmNotSrcErase"},
        {"cmpatcopy", 14, "cmPatCopy"},     {"cmpatinvert", 15, "cmPatInvert"},
        {"cmpatpaint", 16, "cmPatPaint"},   {"cmsrcand", 18, "cmSrcAnd"},
        {"cmsrcerase", 20, "cmSrcErase"},   {"cmsrcinvert", 21, "cmSrcInvert"},
        {"cmsrcpaint", 22, "cmSrcPaint"},
    };
    std::vector<SettingCase> cases;
    // Four cases for each row: three spellings and the code. All must read back in the one display
    // spelling, so case is ignored on the way in and fixed on the way out.
    for (const auto& [name, code, display] : rows) {
        cases.push_back(NameGives(CopyMode, name, display));
        cases.push_back(NameGives(CopyMode, display, display));
        cases.push_back(NameGives(CopyMode, AnsiUpperCase(name), display));
        cases.push_back(CodeGives(CopyMode, code, display));
    }
    // "default" and code 0 are further ways to ask for cmSrcCopy. They are not read back as such:
    // the getter gives the mode's own name.
    cases.push_back(NameGives(CopyMode, "default", "cmSrcCopy"));
    cases.push_back(NameGives(CopyMode, "Default", "cmSrcCopy"));
    cases.push_back(CodeGives(CopyMode, 0, "cmSrcCopy"));
    // The gaps between the known codes, then values outside them on both sides. None of them
    // changes the mode.
    for (const int32_t code : {4, 5, 8, 9, 12, 13, 17, -1, 23, 1000, INT32_MIN, INT32_MAX})
        cases.push_back(CodeKeeps(CopyMode, code));
    // Digits given as text are looked up as a name here, so "19" is unknown although the number 19
    // is cmSrcCopy. Spaces are not trimmed, and a beginning such as "cm" is not enough.
    for (const char* name : {"19", "1", "nosuch", "", " cmsrcand", "cmsrcand ", "cm"})
        cases.push_back(NameKeeps(CopyMode, name));
    cases.push_back(Gives(CopyMode, "real 2.0", [] { return Real(2.0); }, "cmWhiteness"));
    // A tie goes to the even neighbour, so 2.5 becomes 2 and not 3, which would be cmDstInvert.
    cases.push_back(Gives(CopyMode, "real 2.5 rounds to even", [] { return Real(2.5); }, "cmWhiteness"));
    // 14.6 rounds up to 15; cutting off the fraction would give 14, cmPatCopy.
    cases.push_back(Gives(CopyMode, "real 14.6", [] { return Real(14.6); }, "cmPatInvert"));
    cases.push_back(Gives(CopyMode, "small integer", [] { return Small(3); }, "cmDstInvert"));
    // True becomes -1, a code without a mode, and so changes nothing. False becomes 0, which is a
    // valid code.
    cases.push_back(Gives(CopyMode, "true is -1", [] { return Boolean(true); }, CopyMode.start));
    cases.push_back(Gives(CopyMode, "false is 0", [] { return Boolean(false); }, "cmSrcCopy"));
    // An empty variant counts as text here, not as the number 0, so it is an unknown name and the
    // mode stays.
    cases.push_back(Gives(CopyMode, "empty is the empty name", [] { return Empty(); }, CopyMode.start));
    return cases;
}
INSTANTIATE_TEST_SUITE_P(CopyMode, PainterSetting, ::testing::ValuesIn(CopyModeCases()), CaseName);

// ---- TextFlag ----

std::vector<SettingCase> TextFlagCases() {
    // Each value is a single bit; only a single known flag has a name to read back.
    const std::vector<std::pair<int32_t, std::string>> rows = {
        {2, "ETO_OPAQUE"},          {4, "ETO_CLIPPED"},          {16, "ETO_GLYPH_INDEX"},
        {128, "ETO_RTLREADING"},    {1024, "ETO_NUMERICSLOCAL"}, {2048, "ETO_NUMERICSLATIN"},
        {4096, "ETO_IGNORELANGUAGE"}, {8192, "ETO_PDY"},
    };
    std::vector<SettingCase> cases;
    for (const auto& [value, name] : rows) {
        cases.push_back(NameGives(TextFlag, name, name));
        cases.push_back(NameGives(TextFlag, AnsiLowerCase(name), name));
        cases.push_back(CodeGives(TextFlag, value, name));
    }
    // Combinations and other numbers are stored but have no name; every unknown text clears the flags.
    for (const int32_t value : {0, 6, 1, 3, -1, 8194, INT32_MAX, INT32_MIN})
        cases.push_back(CodeGives(TextFlag, value, "Default"));
    // Numbers given as text are unknown names and clear the flags, although the integers 4 and 2
    // are valid. A list of names joined by a comma is not taken apart either.
    for (const char* name : {"Default", "nosuch", "", "4", "2", " ETO_OPAQUE", "ETO_OPAQUE,ETO_CLIPPED"})
        cases.push_back(NameGives(TextFlag, name, "Default"));
    // A whole real is accepted as a code. One with a fraction is an error for this property, not
    // rounded as CopyMode does; see FailureCases.
    cases.push_back(Gives(TextFlag, "real 4.0", [] { return Real(4.0); }, "ETO_CLIPPED"));
    cases.push_back(Gives(TextFlag, "small integer", [] { return Small(16); }, "ETO_GLYPH_INDEX"));
    // Counts as an unknown text, so the flags are cleared.
    cases.push_back(Gives(TextFlag, "empty", [] { return Empty(); }, "Default"));
    return cases;
}
INSTANTIATE_TEST_SUITE_P(TextFlag, PainterSetting, ::testing::ValuesIn(TextFlagCases()), CaseName);

// ---- PenMode ----

std::vector<SettingCase> PenModeCases() {
    // The codes have gaps, at 2, 5, 8, 9 and 18, which are tried below as codes that must change
    // nothing.
    const std::vector<std::pair<int32_t, std::string>> rows = {
        {0, "pmBlack"},        {1, "pmWhite"},        {3, "pmNop"},         {4, "pmNot"},
        {6, "pmCopy"},         {7, "pmNotCopy"},      {10, "pmMergePenNot"}, {11, "pmMaskPenNot"},
        {12, "pmMergeNotPen"}, {13, "pmMaskNotPen"},  {14, "pmMerge"},      {15, "pmNotMerge"},
        {16, "pmMask"},        {17, "pmNotMask"},     {19, "pmXor"},        {20, "pmNotXor"},
    };
    std::vector<SettingCase> cases;
    // Five cases for each mode: three spellings, the integer, and the same number as text.
    for (const auto& [code, name] : rows) {
        cases.push_back(NameGives(PenMode, name, name));
        cases.push_back(NameGives(PenMode, AnsiUpperCase(name), name));
        cases.push_back(NameGives(PenMode, AnsiLowerCase(name), name));
        cases.push_back(CodeGives(PenMode, code, name));
        cases.push_back(NameGives(PenMode, std::to_string(code), name));   // a short text is a code
    }
    // The value is judged by its text: short texts are converted to a number, longer ones are
    // looked up as names. Either way these find no mode, so the start value stays.
    for (const int32_t code : {2, 5, 8, 9, 18, -1, -9, 21, 99, 100, -10, 1000, INT32_MIN})
        cases.push_back(CodeKeeps(PenMode, code));
    // Four letters such as "pmxo" are already looked up as a name and quietly ignored, whereas the
    // two letters "ab" in FailureCases are converted and fail.
    for (const char* name : {"nosuch", "pmxo", "100", " pmxor", "pmBlack2"}) cases.push_back(NameKeeps(PenMode, name));
    // An empty variant converts to 0 and so selects pmBlack, while an empty text is an error for
    // this property.
    cases.push_back(Gives(PenMode, "empty is code 0", [] { return Empty(); }, "pmBlack"));
    cases.push_back(Gives(PenMode, "real 6.0", [] { return Real(6.0); }, "pmCopy"));
    // The text "19.4" is too long to be a code, so it is looked up as a name and ignored. It is
    // not rounded to 19, which would be pmXor.
    cases.push_back(Gives(PenMode, "real 19.4 is a long text", [] { return Real(19.4); }, PenMode.start));
    // The number -1 belongs to no mode, so the start value stays.
    cases.push_back(Gives(PenMode, "true is -1", [] { return Boolean(true); }, PenMode.start));
    return cases;
}
INSTANTIATE_TEST_SUITE_P(PenMode, PainterSetting, ::testing::ValuesIn(PenModeCases()), CaseName);

// ---- PenStyle ----

std::vector<SettingCase> PenStyleCases() {
    // The codes do not follow the order of the styles: 0 is psClear, and 3, 5 and 7 are unused.
    const std::vector<std::pair<int32_t, std::string>> rows = {
        {1, "psSolid"}, {4, "psDash"}, {2, "psDot"}, {6, "psDashDot"}, {8, "psDashDotDot"}, {0, "psClear"},
    };
    std::vector<SettingCase> cases;
    for (const auto& [code, name] : rows) {
        cases.push_back(NameGives(PenStyle, name, name));
        cases.push_back(NameGives(PenStyle, AnsiUpperCase(name), name));
        cases.push_back(CodeGives(PenStyle, code, name));
    }
    // The unused codes and values beyond the table leave psDot in place.
    for (const int32_t code : {3, 5, 7, 9, -1, 100, INT32_MAX}) cases.push_back(CodeKeeps(PenStyle, code));
    // A code given as text is a name, and no name.
    for (const char* name : {"0", "4", "", "nosuch", "psInsideFrame", "psdash "})
        cases.push_back(NameKeeps(PenStyle, name));
    // A real is a number and therefore a code; only text is looked up as a name.
    cases.push_back(Gives(PenStyle, "real 4.0", [] { return Real(4.0); }, "psDash"));
    // An empty variant is taken as a name and ignored. Were it code 0, as for PenMode, the result
    // would be psClear.
    cases.push_back(Gives(PenStyle, "empty", [] { return Empty(); }, PenStyle.start));
    return cases;
}
INSTANTIATE_TEST_SUITE_P(PenStyle, PainterSetting, ::testing::ValuesIn(PenStyleCases()), CaseName);

// ---- BrushStyle ----

std::vector<SettingCase> BrushStyleCases() {
    // Apart from bsSolid with 1, the codes are even numbers from 0 to 12, so most odd ones serve
    // below as unknown codes.
    const std::vector<std::pair<int32_t, std::string>> rows = {
        {1, "bsSolid"},      {0, "bsClear"},       {2, "bsHorizontal"}, {4, "bsVertical"},
        {6, "bsFDiagonal"},  {8, "bsBDiagonal"},   {10, "bsCross"},     {12, "bsDiagCross"},
    };
    std::vector<SettingCase> cases;
    // Each style is tried by name in two spellings, by number, and by that number as text, which
    // must select the same style.
    for (const auto& [code, name] : rows) {
        cases.push_back(NameGives(BrushStyle, name, name));
        cases.push_back(NameGives(BrushStyle, AnsiUpperCase(name), name));
        cases.push_back(CodeGives(BrushStyle, code, name));
        cases.push_back(NameGives(BrushStyle, std::to_string(code), name));   // a code may come as text
    }
    // All of these are accepted without an error and leave bsCross, the start value, in place.
    for (const int32_t code : {3, 5, 7, 9, 11, 13, -1, 99, 100, 1000}) cases.push_back(CodeKeeps(BrushStyle, code));
    for (const char* name : {"nosuch", "bsclea", " bsclear", "100"}) cases.push_back(NameKeeps(BrushStyle, name));
    // The conversion to a number skips a leading space, so this is code 4. In a name the space
    // counts: " bsclear" above is unknown.
    cases.push_back(NameGives(BrushStyle, " 4", "bsVertical"));
    // A dollar sign introduces a hexadecimal number: $C is 12, which is bsDiagCross.
    cases.push_back(NameGives(BrushStyle, "$C", "bsDiagCross"));
    cases.push_back(Gives(BrushStyle, "real 2.0", [] { return Real(2.0); }, "bsHorizontal"));
    return cases;
}
INSTANTIATE_TEST_SUITE_P(BrushStyle, PainterSetting, ::testing::ValuesIn(BrushStyleCases()), CaseName);

// ---- FontCharset ----

std::vector<SettingCase> FontCharsetCases() {
    // The value is the character set's own number, and a getter can name only the numbers in this
    // table; any other stored value reads as "unknown".
    const std::vector<std::pair<int32_t, std::string>> rows = {
        {0, "ANSI_CHARSET"},        {1, "DEFAULT_CHARSET"},     {2, "SYMBOL_CHARSET"},
        {77, "MAC_CHARSET"},        {128, "SHIFTJIS_CHARSET"},  {129, "HANGEUL_CHARSET"},
        {130, "JOHAB_CHARSET"},     {134, "GB2312_CHARSET"},    {136, "CHINESEBIG5_CHARSET"},
        {161, "GREEK_CHARSET"},     {162, "TURKISH_CHARSET"},   {163, "VIETNAMESE_CHARSET"},
        {177, "HEBREW_CHARSET"},    {178, "ARABIC_CHARSET"},    {186, "BALTIC_CHARSET"},
        {204, "RUSSIAN_CHARSET"},   {222, "THAI_CHARSET"},      {238, "EASTEUROPE_CHARSET"},
        {255, "OEM_CHARSET"},
    };
    std::vector<SettingCase> cases;
    // Four cases for each character set. The number as text works even with three digits, as "128"
    // or "255".
    for (const auto& [value, name] : rows) {
        cases.push_back(NameGives(FontCharset, name, name));
        cases.push_back(NameGives(FontCharset, AnsiLowerCase(name), name));
        cases.push_back(CodeGives(FontCharset, value, name));
        cases.push_back(NameGives(FontCharset, std::to_string(value), name));
    }
    // A second name for value 134. The getter knows only one name for each value, so it reads back
    // as GB2312_CHARSET.
    cases.push_back(NameGives(FontCharset, "chinesegb2312_charset", "GB2312_CHARSET"));
    cases.push_back(NameGives(FontCharset, "CHINESEGB2312_CHARSET", "GB2312_CHARSET"));
    // Every short code is stored in its low eight bits, named or not.
    for (const auto& [code, name] : std::vector<std::pair<int32_t, std::string>>{
             {300, "unknown"}, {-1, "OEM_CHARSET"}, {3, "unknown"}, {-78, "ARABIC_CHARSET"},
             {-56, "unknown"}, {256, "ANSI_CHARSET"}, {333, "MAC_CHARSET"}, {999, "unknown"}})
        cases.push_back(CodeGives(FontCharset, code, name));
    // These have more than three characters as text and so are not codes. Were they reduced to
    // eight bits like the short ones, where 333 - 256 = 77 gives MAC_CHARSET, then 65536 would
    // become 0 and select ANSI_CHARSET.
    for (const int32_t code : {1000, -100, 65536, INT32_MIN}) cases.push_back(CodeKeeps(FontCharset, code));
    // "unknown" is what the getter says for a number without a name, and cannot be used to set
    // one. "ANSI" has four characters and is past the length of a code.
    for (const char* name : {"nosuch_charset", "ANSI", " ANSI_CHARSET", "unknown"})
        cases.push_back(NameKeeps(FontCharset, name));
    // An empty variant converts to 0 here, while an empty text fails.
    cases.push_back(Gives(FontCharset, "empty is code 0", [] { return Empty(); }, "ANSI_CHARSET"));
    cases.push_back(Gives(FontCharset, "real 2.0", [] { return Real(2.0); }, "SYMBOL_CHARSET"));
    return cases;
}
INSTANTIATE_TEST_SUITE_P(FontCharset, PainterSetting, ::testing::ValuesIn(FontCharsetCases()), CaseName);

// ---- Conversion failures ----

struct FailureCase {
    // Points at a constant of the namespace, as in SettingCase.
    const NamedSetting* setting;
    std::string label;
    // Called in the test body, so the value is built afresh there.
    std::function<OleVariant()> value;
    // The whole description expected in the error record.
    std::string message;
};

// Names the setting and the kind of value when GoogleTest reports a failing case.
std::ostream& operator<<(std::ostream& out, const FailureCase& c) {
    return out << c.setting->name << " " << c.label;
}

class PainterSettingFailure : public ::testing::TestWithParam<FailureCase> {};

// The counterpart of the test above: here the argument cannot be converted at all. That must give
// a status and a record with the exact message, and must leave the setting alone.
TEST_P(PainterSettingFailure, FailsWithTheConversionMessageAndKeepsTheSetting) {
    const FailureCase& c = GetParam();
    const NamedSetting& setting = *c.setting;
    PainterRef p;
    ASSERT_EQ(p->CreateImage(10, 10), S_OK);
    // Puts in a value other than the default, so that the last check can tell a kept setting from
    // a reset one.
    ASSERT_EQ((p.Get()->*setting.set)(Text(setting.start).Get()), S_OK);
    const OleVariant value = c.value();
    // The start value was set by a call of its own; clearing now ties the record below to the
    // failing call.
    SetErrorInfo(0, nullptr);
    EXPECT_EQ((p.Get()->*setting.set)(value.Get()), E_UNEXPECTED);
    const auto record = TakeErrorRecord();
    // ASSERT, because the lines below read through the optional.
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->Description, c.message);
    EXPECT_EQ(record->Source, "VorelTavi.Painter");
    EXPECT_EQ(Read(p.Get(), setting), setting.start);
}

std::vector<FailureCase> FailureCases() {
    const std::string nullText = "Could not convert variant of type (Null) into type (String)";
    const std::string arrayText = "Could not convert variant of type (Array Variant) into type (String)";
    const std::string textToInteger = "Could not convert variant of type (OleStr) into type (Integer)";
    std::vector<FailureCase> cases;
    // For all six properties null and an array fail in the conversion to text, before any name or
    // code is looked up, so the message is the same for each.
    for (const NamedSetting* setting : {&CopyMode, &TextFlag, &PenMode, &PenStyle, &BrushStyle, &FontCharset}) {
        cases.push_back({setting, "null", [] { return Null(); }, nullText});
        cases.push_back({setting, "array", [] { return Matrix({{1, 2}, {3, 4}}); }, arrayText});
    }
    // The number is turned into text and then read as an integer, so the fraction is an error.
    // CopyMode accepts the same 2.5 and rounds it.
    cases.push_back({&TextFlag, "fraction", [] { return Real(2.5); }, "'2.5' is not a valid integer value"});
    // Two letters are short enough to be taken as a code, and the message quotes the text that
    // could not be read.
    cases.push_back({&BrushStyle, "letters", [] { return Text("ab"); }, "'ab' is not a valid integer value"});
    cases.push_back({&BrushStyle, "one letter", [] { return Text("x"); }, "'x' is not a valid integer value"});
    cases.push_back({&BrushStyle, "empty text", [] { return Text(""); }, "'' is not a valid integer value"});
    // BrushStyle reads an empty variant as an empty text, so both fail with the same message.
    // PenMode and FontCharset take an empty variant as 0.
    cases.push_back({&BrushStyle, "empty", [] { return Empty(); }, "'' is not a valid integer value"});
    // PenMode goes through the variant conversion, so its message names the two types and not the
    // text.
    cases.push_back({&PenMode, "letters", [] { return Text("ab"); }, textToInteger});
    cases.push_back({&PenMode, "empty text", [] { return Text(""); }, textToInteger});
    // Three letters, where PenMode needed two: a text of this length still counts as a code for
    // FontCharset.
    cases.push_back({&FontCharset, "letters", [] { return Text("abc"); }, textToInteger});
    cases.push_back({&FontCharset, "empty text", [] { return Text(""); }, textToInteger});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Values, PainterSettingFailure, ::testing::ValuesIn(FailureCases()),
                         [](const auto& info) {
                             // The labels contain spaces, which a test name may not, so the index
                             // stands in for them and keeps the names unique.
                             std::string name = info.param.setting->name + "_" + std::to_string(info.index);
                             return name;
                         });

// ---- Defaults and the plain-value properties ----

TEST(PainterSettings, FreshCanvasDefaults) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(10, 10), S_OK);
    EXPECT_EQ(Read(p.Get(), CopyMode), "cmSrcCopy");
    EXPECT_EQ(Read(p.Get(), TextFlag), "Default");
    EXPECT_EQ(Read(p.Get(), PenMode), "pmCopy");
    EXPECT_EQ(Read(p.Get(), PenStyle), "psSolid");
    EXPECT_EQ(Read(p.Get(), BrushStyle), "bsSolid");
    EXPECT_EQ(Read(p.Get(), FontCharset), "DEFAULT_CHARSET");
    // No default here is -99, so a getter that reported success without writing its result would
    // be caught the first time.
    int32_t value = -99;
    ASSERT_EQ(p->Get_PenWidth(&value), S_OK);
    EXPECT_EQ(value, 1);
    ASSERT_EQ(p->Get_FontStyle(&value), S_OK);
    EXPECT_EQ(value, 0);
    ASSERT_EQ(p->Get_FontSize(&value), S_OK);
    EXPECT_EQ(value, 8);
    BSTR name = nullptr;
    ASSERT_EQ(p->Get_FontName(&name), S_OK);
    EXPECT_EQ(AnsiFromBstr(name), "MS Sans Serif");
    // A BSTR returned through an out parameter belongs to the caller, who has to free it.
    SysFreeString(name);
}

TEST(PainterSettings, NewCanvasResetsEverySetting) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(10, 10), S_OK);
    // Every named setting is moved away from its default first, so that the values read below can
    // only come from the reset.
    for (const NamedSetting* setting : {&CopyMode, &TextFlag, &PenMode, &PenStyle, &BrushStyle, &FontCharset})
        ASSERT_EQ((p.Get()->*setting->set)(Text(setting->start).Get()), S_OK);
    ASSERT_EQ(p->Set_PenWidth(4), S_OK);
    ASSERT_EQ(p->Set_FontStyle(7), S_OK);
    // Changing the height is what causes the reset: a successful size setter gives the image a new
    // canvas with default settings.
    ASSERT_EQ(p->Set_Height(12), S_OK);
    EXPECT_EQ(Read(p.Get(), CopyMode), "cmSrcCopy");
    EXPECT_EQ(Read(p.Get(), PenMode), "pmCopy");
    EXPECT_EQ(Read(p.Get(), BrushStyle), "bsSolid");
    int32_t value = -99;
    ASSERT_EQ(p->Get_PenWidth(&value), S_OK);
    EXPECT_EQ(value, 1);
    ASSERT_EQ(p->Get_FontStyle(&value), S_OK);
    EXPECT_EQ(value, 0);
}

// The same rule as for the other image members: E_UNEXPECTED without a record, and no result is
// written.
TEST(PainterSettings, WithoutImageEverySettingFailsWithoutRecord) {
    PainterRef p;
    SetErrorInfo(0, nullptr);
    for (const NamedSetting* setting : {&CopyMode, &TextFlag, &PenMode, &PenStyle, &BrushStyle, &FontCharset}) {
        OleVariant result;
        EXPECT_EQ((p.Get()->*setting->get)(&result), E_UNEXPECTED) << setting->name;
        EXPECT_EQ(result.Get().vt, VT_EMPTY);
        EXPECT_EQ((p.Get()->*setting->set)(Text(setting->start).Get()), E_UNEXPECTED) << setting->name;
        // Null alone would fail with a conversion message in a record. No record is found at the
        // end, so the missing image is noticed before the value is converted.
        EXPECT_EQ((p.Get()->*setting->set)(Null().Get()), E_UNEXPECTED) << setting->name;
    }
    int32_t value = 5;
    EXPECT_EQ(p->Get_PenWidth(&value), E_UNEXPECTED);
    EXPECT_EQ(p->Set_PenWidth(2), E_UNEXPECTED);
    EXPECT_EQ(p->Get_FontSize(&value), E_UNEXPECTED);
    EXPECT_EQ(p->Set_FontSize(2), E_UNEXPECTED);
    EXPECT_EQ(p->Get_FontStyle(&value), E_UNEXPECTED);
    EXPECT_EQ(p->Set_FontStyle(2), E_UNEXPECTED);
    // Three failing getters were handed this variable, and none of them may have written to it.
    EXPECT_EQ(value, 5);
    BSTR name = nullptr;
    EXPECT_EQ(p->Get_FontName(&name), E_UNEXPECTED);
    // The pointer stays null, so there is nothing to free.
    EXPECT_EQ(name, nullptr);
    OleString arial("Arial");
    EXPECT_EQ(p->Set_FontName(arial.Get()), E_UNEXPECTED);
    EXPECT_FALSE(TakeErrorRecord().has_value());
}

// What is put and what must be read back afterwards; the two differ when the setter ignores or
// corrects a value.
struct IntegerCase {
    int32_t put;
    int32_t expected;
};

class PainterIntegerSettings : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(p->CreateImage(10, 10), S_OK); }
    using Put = HRESULT (IPainter::*)(int32_t);
    using Get = HRESULT (IPainter::*)(int32_t*);
    // Runs each case from the same start value. A put that is ignored therefore reads back as
    // start, whatever the case before it left behind.
    void Check(Put put, Get get, int32_t start, const std::vector<IntegerCase>& cases) {
        for (const IntegerCase& c : cases) {
            ASSERT_EQ((p.Get()->*put)(start), S_OK);
            // Even values that are ignored must return S_OK; refusing them is silent.
            EXPECT_EQ((p.Get()->*put)(c.put), S_OK) << c.put;
            // A value that no case expects, so that a getter which writes nothing is noticed.
            int32_t value = -12345;
            ASSERT_EQ((p.Get()->*get)(&value), S_OK);
            EXPECT_EQ(value, c.expected) << "put " << c.put;
        }
    }
    PainterRef p;
};

// From a start of 2, negative widths leave 2 in place. Zero is not negative and is stored as 0,
// not raised to 1.
TEST_F(PainterIntegerSettings, PenWidthIgnoresNegativeWidths) {
    Check(&IPainter::Set_PenWidth, &IPainter::Get_PenWidth, 2,
          {{5, 5}, {1, 1}, {0, 0}, {-3, 2}, {-1, 2}, {INT32_MIN, 2}, {1000, 1000}});
}

TEST_F(PainterIntegerSettings, FontStyleTakesTheCodesZeroToFifteen) {
    std::vector<IntegerCase> cases;
    for (int32_t code = 0; code <= 15; ++code) cases.push_back({code, code});
    // Numbers outside 0 to 15 are ignored as a whole: 255 leaves the start value 5 and is not cut
    // down to its low four bits, which would give 15.
    for (const int32_t code : {16, -1, 255, INT32_MAX, INT32_MIN}) cases.push_back({code, 5});
    Check(&IPainter::Set_FontStyle, &IPainter::Get_FontStyle, 5, cases);
}

// A size is kept as a height and converted back when read, so rounding could shift it by one.
// Small, odd and negative sizes are tried for that reason. The start value 9 is not in the list,
// so an ignored put cannot pass for a correct one.
TEST_F(PainterIntegerSettings, FontSizeRoundTripsThroughTheHeight) {
    std::vector<IntegerCase> cases;
    for (const int32_t size : {10, 8, 1, 2, 5, 7, 11, 12, 36, 72, 300, 0, -10, -1, -7})
        cases.push_back({size, size});
    Check(&IPainter::Set_FontSize, &IPainter::Get_FontSize, 9, cases);
    // For the extreme values only the status is checked, not what reads back.
    EXPECT_EQ(p->Set_FontSize(INT32_MAX), S_OK) << "every integer is accepted";
    EXPECT_EQ(p->Set_FontSize(INT32_MIN), S_OK);
}

TEST(PainterFontName, EmptyIsIgnoredLongIsCut) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(10, 10), S_OK);
    // Copies the name into a std::string first and frees the BSTR after that, so each call leaves
    // nothing to clean up.
    const auto nameOf = [&] {
        BSTR name = nullptr;
        EXPECT_EQ(p->Get_FontName(&name), S_OK);
        const std::string text = AnsiFromBstr(name);
        SysFreeString(name);
        return text;
    };
    const auto put = [&](const std::string& text) {
        // The OleString stays alive until the setter has returned.
        OleString value(text);
        return p->Set_FontName(value.Get());
    };
    ASSERT_EQ(put("Arial"), S_OK);
    EXPECT_EQ(nameOf(), "Arial");
    ASSERT_EQ(put(""), S_OK);
    EXPECT_EQ(nameOf(), "Arial");
    // In COM a null BSTR stands for an empty string, and it is ignored in the same way.
    ASSERT_EQ(p->Set_FontName(nullptr), S_OK);
    EXPECT_EQ(nameOf(), "Arial");
    const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    ASSERT_EQ(put(forty), S_OK);
    // The text has 40 characters, and the first 31 remain, ending with "e".
    EXPECT_EQ(nameOf(), forty.substr(0, 31));
    // The name is stored as given, without asking whether such a font exists.
    ASSERT_EQ(put("Not Installed Anywhere"), S_OK);
    EXPECT_EQ(nameOf(), "Not Installed Anywhere");
    // A character is never split: the cut falls before a two-byte character that would straddle it.
    ASSERT_EQ(put(std::string(30, 'a') + "\xC3\xA9" "b"), S_OK);
    // Thirty letters and a two-byte character make 32 bytes, one over the limit of 31. Cutting at
    // 31 would leave half of the character, so the name ends after the 30 letters.
    EXPECT_EQ(nameOf(), std::string(30, 'a'));
    ASSERT_EQ(put("Caf\xC3\xA9"), S_OK);
    // A two-byte character that fits within the limit comes back unchanged.
    EXPECT_EQ(nameOf(), "Caf\xC3\xA9");
}

TEST(PainterTextFlag, CombinationHasNoNameAndSingleFlagsReadBack) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(10, 10), S_OK);
    // 6 is ETO_OPAQUE (2) and ETO_CLIPPED (4) together; it is accepted, but has no single name.
    ASSERT_EQ(p->Set_TextFlag(Int(6).Get()), S_OK);
    EXPECT_EQ(Read(p.Get(), TextFlag), "Default");
    ASSERT_EQ(p->Set_TextFlag(Text("eto_clipped").Get()), S_OK);
    // The new flag replaces the combination instead of joining it: with 2 still set, the value
    // would be 6 again and read as "Default".
    EXPECT_EQ(Read(p.Get(), TextFlag), "ETO_CLIPPED");
}

// Choosing the clear style has a side effect on another property: the brush colour becomes white,
// whether the style is given by name or by code.
TEST(PainterBrushStyle, ClearStyleMakesTheColourWhite) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(10, 10), S_OK);
    ASSERT_EQ(p->Set_BrushColor(Text("red").Get()), S_OK);
    ASSERT_EQ(p->Set_BrushStyle(Text("bsclear").Get()), S_OK);
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_BrushColor(r); }), "#FFFFFF");
    // Red is put back first, so that the second change of style has a colour to replace.
    ASSERT_EQ(p->Set_BrushColor(Text("red").Get()), S_OK);
    ASSERT_EQ(p->Set_BrushStyle(Int(0).Get()), S_OK);
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_BrushColor(r); }), "#FFFFFF");
}

}  // namespace
