// The colour properties of the pen, the brush and the font, as a script host calls them.
#include "ScriptValues.h"
#include "painter/Funcs.h"

namespace {

using Getter = HRESULT (IPainter::*)(VARIANT*);
using Setter = HRESULT (IPainter::*)(VARIANT);

// Pointers to the getter and setter let one test body run against each property through
// (painter->*property.get)(...). The name also becomes the suffix of the test's name, so it has to
// be unique and made of letters and digits.
struct ColorProperty {
    std::string name;
    Getter get;
    Setter set;
};

const ColorProperty ColorProperties[] = {
    {"PenColor", &IPainter::Get_PenColor, &IPainter::Set_PenColor},
    {"BrushColor", &IPainter::Get_BrushColor, &IPainter::Set_BrushColor},
    {"FontColor", &IPainter::Get_FontColor, &IPainter::Set_FontColor},
};

// GoogleTest finds this operator when it prints a parameter; without it a failure would show the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ColorProperty& c) {
    return out << c.name;
}

// The checks are EXPECT because ASSERT cannot be used in a function that returns a value. A failed
// read is therefore recorded and the calling test goes on.
std::string Read(IPainter* painter, const ColorProperty& property) {
    OleVariant result;
    EXPECT_EQ((painter->*property.get)(&result), S_OK) << property.name;
    EXPECT_EQ(result.Get().vt, VT_BSTR) << property.name;
    return TextOf(result.Get());
}

class PainterColors : public ::testing::TestWithParam<ColorProperty> {
protected:
    // The colour properties fail while there is no image, so each test starts with one. A fatal
    // failure here keeps the test body from running.
    void SetUp() override { ASSERT_EQ(p->CreateImage(20, 20), S_OK); }
    PainterRef p;
};

// All values go to the same painter in turn, so the order matters: "nosuch", Int(255) and Empty()
// each follow a colour other than black, which proves that black is written and the old colour not
// merely kept. In "#12345" the last pair has one digit, 5, and gives 05.
TEST_P(PainterColors, SetterTakesNamesAndColourTexts) {
    const ColorProperty& property = GetParam();
    const std::vector<std::pair<OleVariant, std::string>> cases = {
        {Text("navy"), "#000080"},      {Text("#ff8000"), "#FF8000"}, {Text("Red"), "#FF0000"},
        {Text("#12345"), "#123405"},    {Text("nosuch"), "#000000"},  {Text("yellow"), "#FFFF00"},
        {Int(255), "#000000"},          {Text("white"), "#FFFFFF"},   {Empty(), "#000000"},
        {Text("darkseagreen"), "#8FBC8B"},
    };
    for (const auto& [value, expected] : cases) {
        ASSERT_EQ((p.Get()->*property.set)(value.Get()), S_OK) << property.name << " " << expected;
        EXPECT_EQ(Read(p.Get(), property), expected) << property.name;
    }
}

// Teal is set first so that a failed setter which still wrote something, even black, would show in
// the final read.
TEST_P(PainterColors, UnconvertibleColourFailsWithTheSystemTextAndChangesNothing) {
    const ColorProperty& property = GetParam();
    ASSERT_EQ((p.Get()->*property.set)(Text("teal").Get()), S_OK);
    const std::vector<OleVariant> values = {Text("#"), Text("#GG0000"), Null(), Matrix({{1, 2}, {3, 4}}),
                                            Vector({1})};
    for (const OleVariant& value : values) {
        // The error object belongs to the thread and outlives a call. Clearing it in each round
        // keeps the record of the round before from satisfying the check.
        SetErrorInfo(0, nullptr);
        EXPECT_EQ((p.Get()->*property.set)(value.Get()), E_UNEXPECTED) << property.name;
        const auto record = TakeErrorRecord();
        // ASSERT stops here because the lines below dereference the optional.
        ASSERT_TRUE(record.has_value()) << property.name;
        EXPECT_EQ(record->Description, "Catastrophic failure");
        EXPECT_EQ(record->Source, "VorelTavi.Painter");
        EXPECT_TRUE(record->Interface == IID_IPainter);
        EXPECT_EQ(Read(p.Get(), property), "#008080") << property.name;
    }
}

// Null() leaves a record when there is an image, as the test above shows, but none here. The
// missing image is thus reported before the value's conversion comes into play.
TEST_P(PainterColors, WithoutImageGetterAndSetterFailWithoutRecord) {
    const ColorProperty& property = GetParam();
    PainterRef fresh;
    OleVariant result;
    SetErrorInfo(0, nullptr);
    EXPECT_EQ((fresh.Get()->*property.get)(&result), E_UNEXPECTED);
    EXPECT_EQ(result.Get().vt, VT_EMPTY);
    EXPECT_EQ((fresh.Get()->*property.set)(Text("red").Get()), E_UNEXPECTED);
    EXPECT_EQ((fresh.Get()->*property.set)(Null().Get()), E_UNEXPECTED);
    EXPECT_FALSE(TakeErrorRecord().has_value());
    // Free() has to bring the painter back to the state it had before CreateImage, so the getter
    // fails again.
    ASSERT_EQ(fresh->CreateImage(5, 5), S_OK);
    ASSERT_EQ(fresh->Free(), S_OK);
    EXPECT_EQ((fresh.Get()->*property.get)(&result), E_UNEXPECTED);
}

// The colour to return to is read first and not written as a constant, since it differs by
// property and the font's comes from the system settings. Changing the width from 20 to 30 is what
// replaces the canvas.
TEST_P(PainterColors, NewCanvasForgetsTheColour) {
    const ColorProperty& property = GetParam();
    const std::string before = Read(p.Get(), property);
    ASSERT_EQ((p.Get()->*property.set)(Text("#123456").Get()), S_OK);
    ASSERT_EQ(p->Set_Width(30), S_OK);
    EXPECT_EQ(Read(p.Get(), property), before);
}

INSTANTIATE_TEST_SUITE_P(Properties, PainterColors, ::testing::ValuesIn(ColorProperties),
                         [](const auto& info) { return info.param.name; });

TEST(PainterColorDefaults, PenBlackBrushWhiteFontTheSystemWindowText) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(10, 10), S_OK);
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_PenColor(r); }), "#000000");
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_BrushColor(r); }), "#FFFFFF");
    // The font's default is the system colour for window text, reported as the system resolves it.
    const std::string windowText = ColorToText(TColor(GetSysColor(COLOR_WINDOWTEXT)));
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_FontColor(r); }), windowText);
    ASSERT_EQ(p->Set_FontColor(Text("navy").Get()), S_OK);
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_FontColor(r); }), "#000080");
}

// Clearing the brush makes its colour read white although red was set before. Setting a colour
// then has to restore the solid style, or the fill at the end would leave no lime pixel.
TEST(PainterColorDefaults, ColourOnAClearBrushMakesItSolid) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(10, 10), S_OK);
    ASSERT_EQ(p->Set_BrushColor(Text("red").Get()), S_OK);
    ASSERT_EQ(p->Set_BrushStyle(Text("bsClear").Get()), S_OK);
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_BrushColor(r); }), "#FFFFFF");
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_BrushStyle(r); }), "bsClear");
    ASSERT_EQ(p->Set_BrushColor(Text("lime").Get()), S_OK);
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_BrushStyle(r); }), "bsSolid");
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_BrushColor(r); }), "#00FF00");
    ASSERT_EQ(p->FillRect(Int(0).Get(), 0, 10, 10), S_OK);
    EXPECT_EQ(Pixel(p.Get(), 5, 5), "#00FF00");
}

// Pixel (2, 5) lies on the left edge and takes the pen's colour, while (6, 6) lies inside and
// takes the brush's.
TEST(PainterColorDefaults, ColoursReachTheDrawing) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(20, 20), S_OK);
    ASSERT_EQ(p->Set_PenColor(Text("#102030").Get()), S_OK);
    ASSERT_EQ(p->Set_BrushColor(Text("#A0B0C0").Get()), S_OK);
    ASSERT_EQ(p->Rectangle(Int(2).Get(), 2, 12, 12), S_OK);
    EXPECT_EQ(Pixel(p.Get(), 2, 5), "#102030");
    EXPECT_EQ(Pixel(p.Get(), 6, 6), "#A0B0C0");
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_PenColor(r); }), "#102030");
}

TEST(PainterColorDefaults, ColourByReferenceIsAccepted) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(10, 10), S_OK);
    // A named variable is needed because the reference points at it during the call.
    OleVariant value = Text("olive");
    ASSERT_EQ(p->Set_PenColor(VariantReference(value)), S_OK);
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_PenColor(r); }), "#808000");
}

}  // namespace
