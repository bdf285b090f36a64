// The object's states, its call boundary and the members that only read or touch the canvas.
#include "PainterFixture.h"

namespace {

// Before the first CreateImage the members that need an image return E_UNEXPECTED and leave no
// error record, while Version and Free work all the same.
TEST(PainterObject, NewObjectHasNoImage) {
    PainterRef p;
    SetErrorInfo(0, nullptr);
    // An arbitrary start value that shows whether a failing getter writes to its result.
    int32_t width = 123;
    EXPECT_EQ(p->Get_Width(&width), E_UNEXPECTED);
    EXPECT_EQ(width, 123) << "an integer result is written only on success";
    EXPECT_FALSE(TakeErrorRecord().has_value()) << "no image fails without an error record";
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_Version(r); }), "Tessaline 1.1");
    EXPECT_EQ(p->Free(), S_OK);
}

// Readers and writers of size, pen, brush and position give the same answer. The record is checked
// once at the end, which is enough to catch one left by the last call.
TEST(PainterObject, EveryImageMemberFailsWithoutImage) {
    PainterRef p;
    OleVariant result;
    EXPECT_EQ(p->Set_Width(10), E_UNEXPECTED);
    EXPECT_EQ(p->Set_Height(10), E_UNEXPECTED);
    EXPECT_EQ(p->Get_ClipRect(&result), E_UNEXPECTED);
    // A VARIANT result stays empty on failure, as an integer result stays unwritten.
    EXPECT_EQ(result.Get().vt, VT_EMPTY);
    EXPECT_EQ(p->Get_PenPos(&result), E_UNEXPECTED);
    EXPECT_EQ(p->Refresh(), E_UNEXPECTED);
    EXPECT_EQ(p->Set_PenColor(Text("red").Get()), E_UNEXPECTED);
    EXPECT_EQ(p->Get_BrushColor(&result), E_UNEXPECTED);
    EXPECT_EQ(p->MoveTo(1, 1), E_UNEXPECTED);
    EXPECT_EQ(p->Set_PenMode(Text("pmXor").Get()), E_UNEXPECTED);
    EXPECT_FALSE(TakeErrorRecord().has_value());
}

struct CreateCase {
    int32_t width, height, expectedWidth, expectedHeight;
};

class PainterCreateImage : public ::testing::TestWithParam<CreateCase> {};

// The sides are judged separately: 10 x 0 becomes 10 x 300, and 0 x 7 becomes 400 x 7.
TEST_P(PainterCreateImage, ZeroOrNegativeSidesTakeTheDefault) {
    const CreateCase c = GetParam();
    PainterRef p;
    ASSERT_EQ(p->CreateImage(c.width, c.height), S_OK);
    EXPECT_EQ(WidthOf(p.Get()), c.expectedWidth);
    EXPECT_EQ(HeightOf(p.Get()), c.expectedHeight);
    // The far corner is the pixel to test: it exists only if the bitmap really has the full size,
    // and it must be white like the rest of a new image.
    EXPECT_EQ(Pixel(p.Get(), c.expectedWidth - 1, c.expectedHeight - 1), "#FFFFFF");
}

// The widest case, 65535, is the last width that is accepted; the size setter refuses 65536.
INSTANTIATE_TEST_SUITE_P(Sizes, PainterCreateImage,
                         ::testing::Values(CreateCase{0, 0, 400, 300}, CreateCase{-5, -5, 400, 300},
                                           CreateCase{10, 0, 10, 300}, CreateCase{0, 7, 400, 7},
                                           CreateCase{1, 1, 1, 1}, CreateCase{65535, 1, 65535, 1}));

TEST(PainterObject, OmittedIntegerMarkerCountsAsNotGiven) {
    PainterRef p;
    // As an int32_t the marker is -2147352572, so it falls under the rule for negative sides.
    ASSERT_EQ(p->CreateImage(int32_t(DISP_E_PARAMNOTFOUND), int32_t(DISP_E_PARAMNOTFOUND)), S_OK);
    EXPECT_EQ(WidthOf(p.Get()), 400);
    EXPECT_EQ(HeightOf(p.Get()), 300);
}

TEST(PainterObject, CreateImageResetsSettingsAndPenPosition) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(50, 50), S_OK);
    ASSERT_EQ(p->Set_PenColor(Text("red").Get()), S_OK);
    ASSERT_EQ(p->MoveTo(10, 20), S_OK);
    // The second call asks for the same size, and must still build a fresh canvas instead of
    // keeping the old one with its settings.
    ASSERT_EQ(p->CreateImage(50, 50), S_OK);
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_PenColor(r); }), "#000000");
    OleVariant pos;
    ASSERT_EQ(p->Get_PenPos(&pos), S_OK);
    EXPECT_EQ(ElementOf(pos.Get(), {0}), 0);
    EXPECT_EQ(ElementOf(pos.Get(), {1}), 0);
}

TEST(PainterObject, ImpossibleSizeFailsQuicklyWithMessage) {
    PainterRef p;
    SetErrorInfo(0, nullptr);
    // The status is the same E_UNEXPECTED that a missing image gives. The difference lies in the
    // record, which is present here and carries a message.
    EXPECT_EQ(p->CreateImage(100000, 100000), E_UNEXPECTED);
    auto record = TakeErrorRecord();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->Description, "Out of system resources");
    EXPECT_EQ(record->Source, "VorelTavi.Painter");
    EXPECT_TRUE(record->Interface == IID_IPainter);
    // The new holder stays, with an empty bitmap.
    EXPECT_EQ(WidthOf(p.Get()), 0);
    EXPECT_EQ(HeightOf(p.Get()), 0);
}

// Whichever side cannot be made, the failed image reports no size at all: a width that was accepted
// before the height failed must not survive into an image without pixels.
TEST(PainterObject, FailedCreateImageLeavesNoSizeBehind) {
    // Each pair fails in its own way. In 1 x 100000 only the height is too large; 20000 x 20000
    // has two acceptable sides, but its pixels would take 1.2 billion bytes at 24 bits.
    const std::pair<int32_t, int32_t> sizes[] = {{100000, 100000}, {20000, 20000}, {1, 100000}, {65535, 65535}};
    for (const auto& [width, height] : sizes) {
        // A new object for each pair, so that a size left by one pair cannot be mistaken for the
        // result of the next.
        PainterRef p;
        SetErrorInfo(0, nullptr);
        EXPECT_EQ(p->CreateImage(width, height), E_UNEXPECTED) << width << " x " << height;
        auto record = TakeErrorRecord();
        ASSERT_TRUE(record.has_value()) << width << " x " << height;
        EXPECT_EQ(record->Description, "Out of system resources");
        EXPECT_EQ(WidthOf(p.Get()), 0) << width << " x " << height;
        EXPECT_EQ(HeightOf(p.Get()), 0) << width << " x " << height;
    }
}

// Two vertical red lines, at x = 300 and x = 10, mark the content. Cutting the width to 200
// removes the first and keeps the second.
TEST(PainterObject, SizeSetterKeepsContentAtTopLeftAndResetsSettings) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(400, 300), S_OK);
    ASSERT_EQ(p->Set_PenColor(Text("red").Get()), S_OK);
    ASSERT_EQ(p->MoveTo(300, 0), S_OK);
    ASSERT_EQ(p->LineTo(300, 300), S_OK);
    ASSERT_EQ(p->MoveTo(10, 5), S_OK);
    ASSERT_EQ(p->LineTo(10, 300), S_OK);
    ASSERT_EQ(p->Set_Width(200), S_OK);
    EXPECT_EQ(WidthOf(p.Get()), 200);
    EXPECT_EQ(HeightOf(p.Get()), 300);
    EXPECT_EQ(Pixel(p.Get(), 10, 100), "#FF0000") << "content keeps its place";
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_PenColor(r); }), "#000000");
    // Widening again must show new white pixels at x = 300: what was cut off is lost, not merely
    // hidden.
    ASSERT_EQ(p->Set_Width(500), S_OK);
    EXPECT_EQ(Pixel(p.Get(), 300, 100), "#FFFFFF") << "the line beyond the cut is gone";
    EXPECT_EQ(Pixel(p.Get(), 450, 299), "#FFFFFF");
    EXPECT_EQ(Pixel(p.Get(), 10, 100), "#FF0000");
    ASSERT_EQ(p->Set_Height(20), S_OK);
    EXPECT_EQ(WidthOf(p.Get()), 500);
    EXPECT_EQ(HeightOf(p.Get()), 20);
    EXPECT_EQ(Pixel(p.Get(), 10, 10), "#FF0000");
}

TEST(PainterObject, FailedSizeSetterLeavesImageAndSettings) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(40, 30), S_OK);
    ASSERT_EQ(p->Set_PenColor(Text("blue").Get()), S_OK);
    ASSERT_EQ(p->MoveTo(7, 8), S_OK);
    ASSERT_EQ(p->Set_PixelColor(3, 3, Text("red").Get()), S_OK);
    // Unlike CreateImage, the setters do not turn a negative side into the default; -1 is an
    // error. 65536 is one more than the largest side, and 100000000 lies far beyond it.
    for (int32_t bad : {-1, 65536, 100000000}) {
        EXPECT_EQ(p->Set_Width(bad), E_UNEXPECTED) << bad;
        EXPECT_EQ(p->Set_Height(bad), E_UNEXPECTED) << bad;
    }
    EXPECT_EQ(WidthOf(p.Get()), 40);
    EXPECT_EQ(HeightOf(p.Get()), 30);
    EXPECT_EQ(Pixel(p.Get(), 3, 3), "#FF0000");
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_PenColor(r); }), "#0000FF");
    OleVariant pos;
    ASSERT_EQ(p->Get_PenPos(&pos), S_OK);
    // The pen position survives along with the pen colour: a failed setter does not reach the
    // reset that a successful one performs.
    EXPECT_EQ(ElementOf(pos.Get(), {0}), 7);
}

TEST(PainterObject, ZeroWidthGivesImageWithoutPixels) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(40, 30), S_OK);
    // Zero is a real width here, while CreateImage reads it as not given.
    ASSERT_EQ(p->Set_Width(0), S_OK);
    EXPECT_EQ(WidthOf(p.Get()), 0);
    ASSERT_EQ(p->Set_Width(5), S_OK);
    EXPECT_EQ(WidthOf(p.Get()), 5);
    // The height of 30 is remembered while the image has no pixels, so giving back a width is
    // enough to make it whole.
    EXPECT_EQ(HeightOf(p.Get()), 30);
}

TEST(PainterObject, ClipRectAndPenPosShapes) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(400, 300), S_OK);
    OleVariant clip;
    ASSERT_EQ(p->Get_ClipRect(&clip), S_OK);
    ASSERT_EQ(clip.Get().vt, VT_ARRAY | VT_VARIANT);
    // The rectangle is a two by two array: the first index picks the corner, the second picks x or
    // y, so {1, 0} is the right edge.
    EXPECT_EQ(SafeArrayGetDim(clip.Get().parray), 2u);
    EXPECT_EQ(ElementOf(clip.Get(), {0, 0}), 0);
    EXPECT_EQ(ElementOf(clip.Get(), {0, 1}), 0);
    EXPECT_EQ(ElementOf(clip.Get(), {1, 0}), 400);
    EXPECT_EQ(ElementOf(clip.Get(), {1, 1}), 300);

    ASSERT_EQ(p->MoveTo(10, 20), S_OK);
    // Refresh comes between moving the pen and reading its position, and must not move it.
    ASSERT_EQ(p->Refresh(), S_OK);
    OleVariant pos;
    ASSERT_EQ(p->Get_PenPos(&pos), S_OK);
    ASSERT_EQ(pos.Get().vt, VT_ARRAY | VT_VARIANT);
    EXPECT_EQ(SafeArrayGetDim(pos.Get().parray), 1u);
    EXPECT_EQ(ElementOf(pos.Get(), {0}), 10);
    EXPECT_EQ(ElementOf(pos.Get(), {1}), 20);
}

TEST(PainterObject, RefreshKeepsSettingsAndDrawingStillWorks) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(20, 20), S_OK);
    ASSERT_EQ(p->Set_PenColor(Text("lime").Get()), S_OK);
    // The pen colour is set before Refresh and used after it, so the line is lime only if the
    // setting has survived.
    ASSERT_EQ(p->Refresh(), S_OK);
    ASSERT_EQ(p->MoveTo(0, 5), S_OK);
    ASSERT_EQ(p->LineTo(10, 5), S_OK);
    EXPECT_EQ(Pixel(p.Get(), 3, 5), "#00FF00");
}

// Free may be called again on an object that is already released, and CreateImage brings such an
// object back into use.
TEST(PainterObject, FreeStateTable) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(10, 10), S_OK);
    EXPECT_EQ(p->Free(), S_OK);
    int32_t width = 0;
    EXPECT_EQ(p->Get_Width(&width), E_UNEXPECTED);
    EXPECT_EQ(p->Free(), S_OK);
    ASSERT_EQ(p->CreateImage(0, 0), S_OK);
    EXPECT_EQ(WidthOf(p.Get()), 400);
    // CreateImage cleared the released flag: Free releases again.
    EXPECT_EQ(p->Free(), S_OK);
    EXPECT_EQ(p->Get_Width(&width), E_UNEXPECTED);
}

TEST(PainterObject, EachCallClearsAnOlderErrorRecord) {
    PainterRef p;
    // This failure leaves a record on purpose. Error records belong to the thread and not to the
    // object, so a call on another painter has to clear it.
    ASSERT_EQ(p->CreateImage(100000, 1), E_UNEXPECTED);
    // The record of the failure above is still pending; a member failing without a record of its own
    // must not leave it behind.
    PainterRef other;
    int32_t width = 0;
    EXPECT_EQ(other->Get_Width(&width), E_UNEXPECTED);
    EXPECT_FALSE(TakeErrorRecord().has_value());
}

TEST(PainterObject, ConversionFailureCarriesSystemText) {
    PainterRef p;
    ASSERT_EQ(p->CreateImage(10, 10), S_OK);
    // 'G' is no hexadecimal digit, so the text has the shape of a colour but cannot be converted.
    EXPECT_EQ(p->Set_PenColor(Text("#GG0000").Get()), E_UNEXPECTED);
    auto record = TakeErrorRecord();
    ASSERT_TRUE(record.has_value());
    // The record carries the system's text for E_UNEXPECTED instead of a message about the value.
    EXPECT_EQ(record->Description, "Catastrophic failure");
    EXPECT_EQ(record->Source, "VorelTavi.Painter");
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_PenColor(r); }), "#000000");
}

TEST(PainterObject, ReleaseFreesTheImage) {
    // Under the sanitizer build a leak of the holder fails this test.
    IPainter* p = new TPainter();
    ASSERT_EQ(p->CreateImage(64, 64), S_OK);
    // A new object starts with one reference, held by the raw pointer, so this Release brings the
    // count to 0 and the object is destroyed with its image.
    EXPECT_EQ(p->Release(), 0u);
}

}  // namespace
