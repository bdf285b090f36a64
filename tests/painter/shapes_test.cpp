// Shapes and pixels, as a script host calls them: the coordinate rules of each member, the point-list
// and rectangle arguments, the pen position, the canvas fill, and bad input of every kind.
#include "ScriptValues.h"
#include <climits>
#include <map>

namespace {

using Position = std::pair<int32_t, int32_t>;

// The EXPECT macros are used here because gtest's ASSERT macros return without a value and so
// cannot stand in a function that returns one. A failed read is recorded and the test goes on.
Position PenPosOf(IPainter* p) {
    OleVariant pos;
    EXPECT_EQ(p->Get_PenPos(&pos), S_OK);
    return {ElementOf(pos.Get(), {0}), ElementOf(pos.Get(), {1})};
}

// The colour text of any pixel, row 0 and column 0 included: PixelColor reaches them only through the
// pen position, which is put back afterwards.
std::string PixelAt(IPainter* p, int32_t x, int32_t y) {
    // The position has to be read before the first MoveTo, or there would be nothing to put back
    // and each check made through this helper would change the pen that the test is about.
    const Position saved = PenPosOf(p);
    EXPECT_EQ(p->MoveTo(x, y), S_OK);
    // A zero coordinate stands for the pen's, so asking for (0, 0) reads the pixel that the pen
    // was just moved to. Passing x and y directly would go wrong for row 0 or column 0: with the
    // pen at (7, 9), a request for (5, 0) would read (5, 9).
    const std::string color = Pixel(p, 0, 0);
    EXPECT_EQ(p->MoveTo(saved.first, saved.second), S_OK);
    return color;
}

// Every pixel of the image, row by row.
using Snapshot = std::vector<std::string>;

// Rows follow one another without gaps, so pixel (x, y) sits at index y * width + x; in an image
// 30 wide, (5, 2) is entry 65. Changes turns the index back into a position and depends on this
// order. The pen is restored at the end, so a snapshot can be taken in the middle of a test.
Snapshot SnapshotOf(IPainter* p) {
    const int32_t width = WidthOf(p), height = HeightOf(p);
    const Position saved = PenPosOf(p);
    Snapshot pixels;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            EXPECT_EQ(p->MoveTo(x, y), S_OK);
            pixels.push_back(Pixel(p, 0, 0));
        }
    }
    EXPECT_EQ(p->MoveTo(saved.first, saved.second), S_OK);
    return pixels;
}

// The positions whose colour differs between two snapshots of an image of the given width.
std::map<Position, std::string> Changes(const Snapshot& before, const Snapshot& after, int32_t width) {
    // The width must be that of the image both snapshots came from, as the position is worked out
    // from the index alone: with width 30, entry 65 gives x = 65 % 30 = 5 and y = 65 / 30 = 2. The
    // map holds the colour after the change, and a pixel painted in the colour it already had does
    // not appear.
    std::map<Position, std::string> changed;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] != after[i]) changed[{int32_t(i % size_t(width)), int32_t(i / size_t(width))}] = after[i];
    return changed;
}

// Builds the expected result for a comparison with Changes. The right and bottom bounds are
// exclusive, as with GDI rectangles: Box(10, 10, 20, 20) covers columns and rows 10 to 19, which
// is 100 pixels, or 36 when only the outline is asked for.
std::map<Position, std::string> Box(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                    const std::string& color, bool outlineOnly) {
    std::map<Position, std::string> box;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
            if (!outlineOnly || x == left || x == right - 1 || y == top || y == bottom - 1) box[{x, y}] = color;
    return box;
}

// gtest builds a new fixture object for each test, so every test starts with its own painter and a
// new 30 x 24 image. Tests that call CreateImage again keep this size, because ChangesSince and
// the expected boxes are written for it.
class PainterShapes : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(p->CreateImage(30, 24), S_OK); }
    Snapshot Take() { return SnapshotOf(p.Get()); }
    std::map<Position, std::string> ChangesSince(const Snapshot& before) {
        // The 30 repeats the width given in SetUp and must change together with it, or the
        // positions in the map come out wrong.
        return Changes(before, Take(), 30);
    }
    // Checks both halves of a failure: the status that the call returned and the error record it
    // left. The caller clears the record beforehand with SetErrorInfo, so that one left by an
    // earlier call cannot pass for this one.
    void ExpectFailure(HRESULT status, const std::string& description) {
        EXPECT_EQ(status, E_UNEXPECTED);
        const auto record = TakeErrorRecord();
        // In a helper, ASSERT leaves only the helper. It keeps the next two lines from reading an
        // empty optional, while the calling test carries on.
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->Description, description);
        EXPECT_EQ(record->Source, "VorelTavi.Painter");
    }
    PainterRef p;
};

// ---- Pixels and the pen-position rule ----

struct PixelCase {
    // The pen position before the call, the coordinates passed, and the pixel that those must
    // resolve to.
    int32_t penX, penY, x, y, expectedX, expectedY;
};

// gtest prints a parameter through this operator, so a failing case shows its numbers instead of
// raw bytes.
std::ostream& operator<<(std::ostream& out, const PixelCase& c) {
    return out << "pen (" << c.penX << ", " << c.penY << "), at (" << c.x << ", " << c.y << ")";
}

class PixelPenRule : public ::testing::TestWithParam<PixelCase> {};

// Each coordinate is judged by itself: with the pen at (3, 4), the arguments (0, 6) mean (3, 6)
// and (6, 0) mean (6, 4). Zero and all negative values behave alike, down to INT32_MIN.
TEST_P(PixelPenRule, ZeroOrNegativeCoordinateTakesThePenPositions) {
    const PixelCase c = GetParam();
    PainterRef p;
    ASSERT_EQ(p->CreateImage(12, 12), S_OK);
    ASSERT_EQ(p->MoveTo(c.penX, c.penY), S_OK);
    const Snapshot before = SnapshotOf(p.Get());
    ASSERT_EQ(p->Set_PixelColor(c.x, c.y, Text("red").Get()), S_OK);
    // The whole change map is compared, so a pixel painted anywhere else fails the test as surely
    // as a missing one.
    const std::map<Position, std::string> expected = {{{c.expectedX, c.expectedY}, "#FF0000"}};
    EXPECT_EQ(Changes(before, SnapshotOf(p.Get()), 12), expected);
    // Reading with the same arguments has to resolve to the same pixel as writing did. This holds
    // only because the write leaves the pen where it was, which the next line checks.
    EXPECT_EQ(Pixel(p.Get(), c.x, c.y), "#FF0000");
    EXPECT_EQ(PenPosOf(p.Get()), (Position{c.penX, c.penY}));
}

INSTANTIATE_TEST_SUITE_P(Coordinates, PixelPenRule,
                         ::testing::Values(PixelCase{3, 4, 5, 6, 5, 6}, PixelCase{3, 4, 0, 0, 3, 4},
                                           PixelCase{3, 4, 0, 6, 3, 6}, PixelCase{3, 4, 6, 0, 6, 4},
                                           PixelCase{3, 4, -1, -7, 3, 4}, PixelCase{3, 4, INT32_MIN, 2, 3, 2},
                                           PixelCase{0, 0, 0, 5, 0, 5}, PixelCase{0, 0, 5, 0, 5, 0},
                                           PixelCase{0, 0, 0, 0, 0, 0}, PixelCase{11, 11, 1, 1, 1, 1},
                                           PixelCase{11, 11, -3, 0, 11, 11}));

TEST_F(PainterShapes, PixelReadsWhiteOnAFreshImageAndBackWhatWasWritten) {
    EXPECT_EQ(Pixel(p.Get(), 5, 5), "#FFFFFF");
    ASSERT_EQ(p->Set_PixelColor(5, 5, Text("red").Get()), S_OK);
    EXPECT_EQ(Pixel(p.Get(), 5, 5), "#FF0000");
    ASSERT_EQ(p->Set_PixelColor(6, 5, Text("#123456").Get()), S_OK);
    EXPECT_EQ(Pixel(p.Get(), 6, 5), "#123456");
    // An unknown name counts as black and is no failure, unlike a malformed text after "#", which
    // PixelWithAnUnconvertibleColourFailsAndWritesNothing covers.
    ASSERT_EQ(p->Set_PixelColor(7, 5, Text("nosuch").Get()), S_OK);
    EXPECT_EQ(Pixel(p.Get(), 7, 5), "#000000");
}

TEST_F(PainterShapes, PixelOutsideTheImageReadsWhiteAndWritesNothing) {
    const Snapshot before = Take();
    // The image is 30 x 24, so (30, 5) is the first column past the right edge and (5, 24) the
    // first row past the bottom.
    for (const Position& at : std::vector<Position>{{30, 5}, {5, 24}, {1000, 1000}, {INT32_MAX, INT32_MAX}}) {
        EXPECT_EQ(Pixel(p.Get(), at.first, at.second), "#FFFFFF");
        EXPECT_EQ(p->Set_PixelColor(at.first, at.second, Text("red").Get()), S_OK);
    }
    // Negative arguments are replaced by the pen's, so a position above or to the left of the
    // image is reached by putting the pen there and asking for (0, 0).
    ASSERT_EQ(p->MoveTo(-5, -9), S_OK);
    EXPECT_EQ(Pixel(p.Get(), 0, 0), "#FFFFFF");
    EXPECT_EQ(p->Set_PixelColor(0, 0, Text("red").Get()), S_OK);
    // The -1 takes the pen's x of -5 while the 3 is used as given, so this aims at (-5, 3), again
    // outside the image.
    EXPECT_EQ(p->Set_PixelColor(-1, 3, Text("red").Get()), S_OK);
    EXPECT_TRUE(ChangesSince(before).empty());
}

TEST_F(PainterShapes, PixelWithAnUnconvertibleColourFailsAndWritesNothing) {
    const Snapshot before = Take();
    for (const OleVariant& value : std::vector<OleVariant>{Text("#GG0000"), Text("#"), Null(), Vector({1, 2})}) {
        // The error object belongs to the thread and outlives the call that set it. Without
        // clearing it, the record of the previous value could satisfy the check for this one.
        SetErrorInfo(0, nullptr);
        ExpectFailure(p->Set_PixelColor(5, 5, value.Get()), "Catastrophic failure");
    }
    EXPECT_TRUE(ChangesSince(before).empty());
}

// ---- Lines and the pen position ----

TEST_F(PainterShapes, LineToLeavesItsEndPointUndrawnAndMovesThePen) {
    ASSERT_EQ(p->MoveTo(10, 10), S_OK);
    EXPECT_EQ(PenPosOf(p.Get()), (Position{10, 10}));
    // The snapshot comes after MoveTo, and taking it moves the pen through the whole image. LineTo
    // starts at (10, 10) only because SnapshotOf puts the pen back.
    const Snapshot before = Take();
    ASSERT_EQ(p->LineTo(25, 10), S_OK);
    // Columns 10 to 24 of row 10 are black, 15 pixels; the end point (25, 10) is still white.
    EXPECT_EQ(ChangesSince(before), Box(10, 10, 25, 11, "#000000", false));
    EXPECT_EQ(PenPosOf(p.Get()), (Position{25, 10}));
    ASSERT_EQ(p->LineTo(25, 20), S_OK);
    // The first line left this pixel white, as its own end point. It is black now because the
    // second line draws its starting point.
    EXPECT_EQ(PixelAt(p.Get(), 25, 10), "#000000") << "the second line starts where the first ended";
    EXPECT_EQ(PixelAt(p.Get(), 25, 20), "#FFFFFF");
    EXPECT_EQ(PenPosOf(p.Get()), (Position{25, 20}));
}

TEST_F(PainterShapes, MoveToDrawsNothing) {
    const Snapshot before = Take();
    ASSERT_EQ(p->MoveTo(3, 3), S_OK);
    // The pen may stand far outside the image; the position is kept as given and not clipped to
    // the edges.
    ASSERT_EQ(p->MoveTo(-100, 100000), S_OK);
    EXPECT_EQ(PenPosOf(p.Get()), (Position{-100, 100000}));
    EXPECT_TRUE(ChangesSince(before).empty());
}

TEST_F(PainterShapes, FiguresLeaveThePenPositionAlone) {
    ASSERT_EQ(p->MoveTo(7, 9), S_OK);
    ASSERT_EQ(p->Arc(2, 2, 20, 20, 20, 11, 2, 11), S_OK);
    ASSERT_EQ(p->Chord(2, 2, 20, 20, 20, 11, 2, 11), S_OK);
    ASSERT_EQ(p->Pie(2, 2, 20, 20, 20, 11, 2, 11), S_OK);
    ASSERT_EQ(p->RoundRect(2, 2, 20, 20, 5, 5), S_OK);
    ASSERT_EQ(p->Rectangle(Int(2).Get(), 2, 20, 20), S_OK);
    ASSERT_EQ(p->Ellipse(Int(2).Get(), 2, 20, 20), S_OK);
    ASSERT_EQ(p->FillRect(Int(2).Get(), 2, 20, 20), S_OK);
    ASSERT_EQ(p->FrameRect(Int(2).Get(), 2, 20, 20), S_OK);
    // The upper bound of the array is taken as the number of points, so each list here ends in a
    // row that is not read. The five rows for PolyBezier give four points, which is one whole
    // curve.
    ASSERT_EQ(p->Polyline(Matrix({{1, 1}, {5, 5}, {0, 0}}).Get()), S_OK);
    ASSERT_EQ(p->Polygon(Matrix({{1, 1}, {5, 1}, {5, 5}, {0, 0}}).Get()), S_OK);
    ASSERT_EQ(p->PolyBezier(Matrix({{1, 1}, {2, 5}, {4, 5}, {6, 1}, {0, 0}}).Get()), S_OK);
    EXPECT_EQ(PenPosOf(p.Get()), (Position{7, 9}));
}

TEST_F(PainterShapes, FilledFiguresPaintTheirInsideWithTheBrush) {
    // Each figure gets a new brush colour before it is drawn over the earlier ones, so the colour
    // found at a probed pixel tells which figure painted it.
    ASSERT_EQ(p->Set_BrushColor(Text("red").Get()), S_OK);
    ASSERT_EQ(p->Ellipse(Int(2).Get(), 2, 22, 22), S_OK);
    EXPECT_EQ(PixelAt(p.Get(), 12, 12), "#FF0000");
    EXPECT_EQ(PixelAt(p.Get(), 2, 2), "#FFFFFF") << "the corner of the bounding box lies outside the ellipse";
    ASSERT_EQ(p->Set_BrushColor(Text("blue").Get()), S_OK);
    ASSERT_EQ(p->RoundRect(4, 4, 20, 20, 6, 6), S_OK);
    EXPECT_EQ(PixelAt(p.Get(), 12, 12), "#0000FF");
    ASSERT_EQ(p->Set_BrushColor(Text("lime").Get()), S_OK);
    // The arc runs counterclockwise from the first radial point (22, 12) on the right, over the
    // top, to (2, 12) on the left. The Pie below passes the two points in the opposite order and
    // so gets the other half.
    ASSERT_EQ(p->Chord(2, 2, 22, 22, 22, 12, 2, 12), S_OK);   // the upper half
    EXPECT_EQ(PixelAt(p.Get(), 12, 6), "#00FF00");
    ASSERT_EQ(p->Set_BrushColor(Text("yellow").Get()), S_OK);
    ASSERT_EQ(p->Pie(2, 2, 22, 22, 2, 12, 22, 12), S_OK);     // the lower half
    EXPECT_EQ(PixelAt(p.Get(), 12, 18), "#FFFF00");
}

// ---- The rectangle rule ----

TEST_F(PainterShapes, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    const Snapshot before = Take();
    ASSERT_EQ(p->Set_BrushColor(Text("lime").Get()), S_OK);
    ASSERT_EQ(p->Rectangle(Int(10).Get(), 10, 20, 20), S_OK);
    // The brush fills columns and rows 11 to 18 and the black pen draws the ring at 10 and 19. The
    // two sets do not overlap, so the order in which they are merged makes no difference.
    std::map<Position, std::string> expected = Box(11, 11, 19, 19, "#00FF00", false);
    for (const auto& [at, color] : Box(10, 10, 20, 20, "#000000", true)) expected[at] = color;
    EXPECT_EQ(ChangesSince(before), expected);
}

TEST_F(PainterShapes, FillRectPaintsExactlyTheCornersRangeWithTheBrush) {
    ASSERT_EQ(p->Set_BrushColor(Text("red").Get()), S_OK);
    const Snapshot before = Take();
    ASSERT_EQ(p->FillRect(Int(10).Get(), 10, 20, 20), S_OK);
    EXPECT_EQ(ChangesSince(before), Box(10, 10, 20, 20, "#FF0000", false));
}

TEST_F(PainterShapes, FrameRectDrawsOnePixelOfTheBrushNotThePen) {
    ASSERT_EQ(p->Set_BrushColor(Text("red").Get()), S_OK);
    // The pen gets a colour different from the brush, so a frame drawn with the pen would show up
    // as blue.
    ASSERT_EQ(p->Set_PenColor(Text("blue").Get()), S_OK);
    const Snapshot before = Take();
    ASSERT_EQ(p->FrameRect(Int(10).Get(), 10, 20, 20), S_OK);
    EXPECT_EQ(ChangesSince(before), Box(10, 10, 20, 20, "#FF0000", true));
}

TEST_F(PainterShapes, ClipRectArrayOutlinesTheWholeImageWhateverTheOtherArguments) {
    OleVariant clip;
    ASSERT_EQ(p->Get_ClipRect(&clip), S_OK);
    const Snapshot before = Take();
    ASSERT_EQ(p->Rectangle(clip.Get(), 3, 4, 5), S_OK);
    // Only the outline appears as a change because the default brush fills the inside with white,
    // the colour it already had. The arguments 3, 4 and 5 have no effect.
    EXPECT_EQ(ChangesSince(before), Box(0, 0, 30, 24, "#000000", true));
    ASSERT_EQ(p->Set_BrushColor(Text("navy").Get()), S_OK);
    ASSERT_EQ(p->FillRect(clip.Get(), -1, -1, -1), S_OK);
    // The comparison is still with the image as first created. The black outline from the call
    // above therefore has to be covered as well, giving 30 * 24 = 720 navy pixels.
    EXPECT_EQ(ChangesSince(before), Box(0, 0, 30, 24, "#000080", false));
}

TEST_F(PainterShapes, RectangleArgumentsAreUsedAsTheyArrive) {
    // The pen is put on row 5 so that the two readings of y1 = 0 differ. Under the pixel rule the
    // top edge would lie on row 5; used as it arrives, it lies on row 0.
    ASSERT_EQ(p->MoveTo(5, 5), S_OK);
    ASSERT_EQ(p->Rectangle(Int(10).Get(), 0, 20, 20), S_OK);
    EXPECT_EQ(PixelAt(p.Get(), 15, 0), "#000000") << "y1 = 0 is row 0, not the pen position";
    EXPECT_EQ(PixelAt(p.Get(), 15, 5), "#FFFFFF");
    ASSERT_EQ(p->CreateImage(30, 24), S_OK);
    // The rectangle spans rows -5 to 4, of which 0 to 4 are visible. The left side shows at column
    // 10 and the bottom edge on row 4, while row 0 at column 15 is inside and stays white.
    ASSERT_EQ(p->Rectangle(Int(10).Get(), -5, 20, 5), S_OK);
    EXPECT_EQ(PixelAt(p.Get(), 10, 2), "#000000");
    EXPECT_EQ(PixelAt(p.Get(), 15, 0), "#FFFFFF") << "the top edge lies above the image";
    EXPECT_EQ(PixelAt(p.Get(), 15, 4), "#000000");
    ASSERT_EQ(p->CreateImage(30, 24), S_OK);
    ASSERT_EQ(p->Set_BrushColor(Text("red").Get()), S_OK);
    const Snapshot before = Take();
    ASSERT_EQ(p->FillRect(Text("3").Get(), 0, 5, 2), S_OK);
    EXPECT_EQ(ChangesSince(before), Box(3, 0, 5, 2, "#FF0000", false)) << "x1 may be a numeric text";
}

// A name and a pointer to member let one test body run over several members with the same
// signature. The name labels the failures and becomes part of the test name.
struct RectangleMember {
    std::string name;
    HRESULT (IPainter::*call)(VARIANT, int32_t, int32_t, int32_t);
};

const RectangleMember RectangleMembers[] = {
    {"Rectangle", &IPainter::Rectangle},
    {"Ellipse", &IPainter::Ellipse},
    {"FillRect", &IPainter::FillRect},
    {"FrameRect", &IPainter::FrameRect},
};

class RectangleArrays : public ::testing::TestWithParam<RectangleMember> {
protected:
    void SetUp() override {
        ASSERT_EQ(p->CreateImage(16, 16), S_OK);
        ASSERT_EQ(p->Set_BrushColor(Text("red").Get()), S_OK);
    }
    // The pixels the member draws for the rectangle (2, 3)-(12, 14) given by the four integers.
    std::map<Position, std::string> Reference() {
        // A second painter draws the reference so that p stays untouched. Its image size and brush
        // must match those in SetUp, since the two change maps are compared pixel for pixel.
        PainterRef q;
        EXPECT_EQ(q->CreateImage(16, 16), S_OK);
        EXPECT_EQ(q->Set_BrushColor(Text("red").Get()), S_OK);
        const Snapshot before = SnapshotOf(q.Get());
        EXPECT_EQ((q.Get()->*GetParam().call)(Int(2).Get(), 3, 12, 14), S_OK);
        return Changes(before, SnapshotOf(q.Get()), 16);
    }
    PainterRef p;
};

TEST_P(RectangleArrays, ArrayInTheFirstArgumentGivesTheFourCorners) {
    const auto reference = Reference();
    // Without this check, a member that drew nothing at all would pass every comparison below,
    // empty against empty.
    ASSERT_FALSE(reference.empty());
    OleVariant typed = Int32Matrix({{2, 3}, {12, 14}});
    ArrayReference byReference(typed);
    // Row 0 holds left and top, row 1 right and bottom. The three trailing integers differ between
    // the forms, so a member that still used them would draw another figure than the reference. In
    // the larger array only the first two rows and columns count; a 50 taken as a corner would
    // change the result.
    std::vector<std::pair<std::string, std::function<HRESULT(IPainter*)>>> forms = {
        {"variants", [&](IPainter* q) { return (q->*GetParam().call)(Matrix({{2, 3}, {12, 14}}).Get(), 0, 0, 0); }},
        {"typed", [&](IPainter* q) { return (q->*GetParam().call)(typed.Get(), 99, 99, 99); }},
        {"by reference", [&](IPainter* q) { return (q->*GetParam().call)(byReference.View, -1, -1, -1); }},
        {"texts", [&](IPainter* q) { return (q->*GetParam().call)(TextMatrix({{"2", "3"}, {"12", "14"}}).Get(), 1, 1, 1); }},
        {"larger array", [&](IPainter* q) {
             return (q->*GetParam().call)(Matrix({{2, 3, 50}, {12, 14, 50}, {50, 50, 50}}).Get(), 0, 0, 0);
         }},
    };
    for (const auto& [label, draw] : forms) {
        // Each form needs a new image. Drawn over the previous form, the same figure would give
        // the same colours and leave an empty change map.
        ASSERT_EQ(p->CreateImage(16, 16), S_OK);
        ASSERT_EQ(p->Set_BrushColor(Text("red").Get()), S_OK);
        const Snapshot before = SnapshotOf(p.Get());
        ASSERT_EQ(draw(p.Get()), S_OK) << label;
        EXPECT_EQ(Changes(before, SnapshotOf(p.Get()), 16), reference) << label;
    }
}

TEST_P(RectangleArrays, BadFirstArgumentFailsAndDrawsNothing) {
    const std::string outOfBounds = "Variant or safe array index out of bounds";
    // A by-reference array whose array pointer is null. The VARIANT points at this local variable
    // and owns nothing, so it needs no VariantClear, but the variable must live until the call at
    // the end of the test.
    SAFEARRAY* none = nullptr;
    VARIANT nullArray;
    VariantInit(&nullArray);
    nullArray.vt = VT_BYREF | VT_ARRAY | VT_VARIANT;
    nullArray.pparray = &none;
    // The messages fall into two groups: an array of the wrong shape or with missing indices is
    // reported as out of bounds, and a value that does not convert is reported with its own type.
    // An array starting at 1 belongs to the first group because the indices used are 0 and 1. The
    // number 1e12 exceeds 2147483647, the largest 32-bit integer, and so overflows.
    const std::vector<std::tuple<std::string, OleVariant, std::string>> cases = {
        {"one dimension", Vector({1, 2, 3, 4}), outOfBounds},
        {"2 x 1", Matrix({{1}, {2}}), outOfBounds},
        {"1 x 2", Matrix({{1, 2}}), outOfBounds},
        {"rows from 1", Matrix({{1, 2}, {3, 4}}, 1, 0), outOfBounds},
        {"columns from 1", Matrix({{1, 2}, {3, 4}}, 0, 1), outOfBounds},
        {"three dimensions",
         VariantArray({{2, 0}, {2, 0}, {2, 0}}, [](const std::vector<LONG>&) { return Int(5); }), outOfBounds},
        {"null element",
         VariantArray({{2, 0}, {2, 0}}, [](const std::vector<LONG>& i) { return i[0] == 1 && i[1] == 1 ? Null() : Int(5); }),
         "Could not convert variant of type (Null) into type (Integer)"},
        {"text element", TextMatrix({{"1", "2"}, {"x", "4"}}),
         "Could not convert variant of type (OleStr) into type (Integer)"},
        {"null", Null(), "Could not convert variant of type (Null) into type (Integer)"},
        {"text", Text("abc"), "Could not convert variant of type (OleStr) into type (Integer)"},
        {"beyond 32 bits", Real(1e12), "Overflow while converting variant of type (Double) into type (Integer)"},
    };
    const Snapshot before = SnapshotOf(p.Get());
    for (const auto& [label, value, message] : cases) {
        SetErrorInfo(0, nullptr);
        EXPECT_EQ((p.Get()->*GetParam().call)(value.Get(), 2, 12, 14), E_UNEXPECTED) << label;
        const auto record = TakeErrorRecord();
        ASSERT_TRUE(record.has_value()) << label;
        EXPECT_EQ(record->Description, message) << label;
    }
    EXPECT_EQ((p.Get()->*GetParam().call)(nullArray, 2, 12, 14), E_UNEXPECTED);
    // One check after all the cases is enough, since a pixel drawn by any of them would remain.
    // The null element sits in the last corner, so this also shows that nothing is drawn before
    // all four values are converted.
    EXPECT_TRUE(Changes(before, SnapshotOf(p.Get()), 16).empty());
}

// The generator uses the member name as the suffix of the test name. gtest requires these to be
// unique and made of letters and digits, which also applies to rows added to the table.
INSTANTIATE_TEST_SUITE_P(Members, RectangleArrays, ::testing::ValuesIn(RectangleMembers),
                         [](const auto& info) { return info.param.name; });

// ---- Point lists ----

TEST_F(PainterShapes, PolylineDrawsTheUpperBoundManyPoints) {
    // The pen waits at (25, 20), right of and below the figure, so a line drawn from it would
    // leave pixels beyond column or row 12 and fail the checks in the loop.
    ASSERT_EQ(p->MoveTo(25, 20), S_OK);
    const Snapshot before = Take();
    ASSERT_EQ(p->Polyline(Matrix({{2, 2}, {12, 2}, {12, 12}, {2, 12}}).Get()), S_OK);
    const auto drawn = ChangesSince(before);
    // Four rows have upper bound 3, so three points are used and two segments drawn. The probes at
    // (7, 2) and (12, 7) lie on those; (7, 12) would be on a segment to the fourth row and (2, 7)
    // on a closing one.
    EXPECT_EQ(drawn.count({7, 2}), 1u);
    EXPECT_EQ(drawn.count({12, 7}), 1u);
    EXPECT_EQ(drawn.count({7, 12}), 0u) << "the last row is never read";
    EXPECT_EQ(drawn.count({2, 7}), 0u);
    for (const auto& [at, color] : drawn) {
        EXPECT_EQ(color, "#000000");
        EXPECT_LE(at.first, 12);
        EXPECT_LE(at.second, 12) << "no line from the pen position";
    }
    EXPECT_EQ(PenPosOf(p.Get()), (Position{25, 20}));
}

TEST_F(PainterShapes, PolylineColumnFormDrawsTheSameAsRowForm) {
    const Snapshot before = Take();
    ASSERT_EQ(p->Polyline(Matrix({{2, 2}, {12, 2}, {12, 12}, {0, 0}}).Get()), S_OK);
    const auto rows = ChangesSince(before);
    ASSERT_EQ(p->CreateImage(30, 24), S_OK);
    // Here row 0 holds the x values and row 1 the y values. The unread entry is then the last
    // column, just as it is the last row in the other form.
    ASSERT_EQ(p->Polyline(Matrix({{2, 12, 12, 0}, {2, 2, 12, 0}}).Get()), S_OK);
    // The snapshot of the first image serves for the second as well, because both are new, white
    // and of the same size.
    EXPECT_EQ(ChangesSince(before), rows);
    EXPECT_FALSE(rows.empty());
}

TEST_F(PainterShapes, PolygonFillsTheClosedFigure) {
    ASSERT_EQ(p->Set_BrushColor(Text("red").Get()), S_OK);
    ASSERT_EQ(p->MoveTo(1, 1), S_OK);
    // Five rows give four points, and (99, 99) is the unread one. The side from (2, 20) back to
    // (2, 2) is not in the list, so a black pixel at (2, 10) comes from the polygon being closed.
    ASSERT_EQ(p->Polygon(Matrix({{2, 2}, {20, 2}, {20, 20}, {2, 20}, {99, 99}}).Get()), S_OK);
    EXPECT_EQ(PixelAt(p.Get(), 10, 10), "#FF0000");
    EXPECT_EQ(PixelAt(p.Get(), 2, 10), "#000000") << "closed: the last point joins the first";
    EXPECT_EQ(PixelAt(p.Get(), 25, 22), "#FFFFFF");
    EXPECT_EQ(PenPosOf(p.Get()), (Position{1, 1}));
}

// Rows (x, y) of a curve's points followed by the one row that the upper-bound rule leaves unread.
OleVariant CurvePoints(const std::vector<Position>& points) {
    std::vector<std::vector<int32_t>> rows;
    for (const Position& point : points) rows.push_back({point.first, point.second});
    // Without this row the last real point would be lost: three points become four rows with upper
    // bound 3, and three points are read.
    rows.push_back({0, 0});
    return Matrix(rows);
}

// The number of leading points to pass and whether that many draw something. Both curve suites
// share the type, but the counts that draw differ between them.
struct BezierCase {
    size_t count;
    bool draws;
};

std::ostream& operator<<(std::ostream& out, const BezierCase& c) {
    return out << c.count << " points";
}

class PolyBezierCounts : public ::testing::TestWithParam<BezierCase> {};

TEST_P(PolyBezierCounts, DrawOnlyForThreeNPlusOnePoints) {
    // The first seven points form two curves joined at (14, 12). The eighth only serves the case
    // where a list long enough for two curves has one point too many.
    const std::vector<Position> all = {{2, 12}, {6, 2}, {10, 2}, {14, 12}, {18, 22}, {22, 22}, {26, 12}, {27, 5}};
    PainterRef p;
    ASSERT_EQ(p->CreateImage(30, 24), S_OK);
    const Snapshot before = SnapshotOf(p.Get());
    const std::vector<Position> points(all.begin(), all.begin() + std::ptrdiff_t(GetParam().count));
    ASSERT_EQ(p->PolyBezier(CurvePoints(points).Get()), S_OK);
    const auto drawn = Changes(before, SnapshotOf(p.Get()), 30);
    // Four points make one curve and seven make two. With 5, 6 or 8 points the call still succeeds
    // but draws nothing, not even the curves that would be complete.
    EXPECT_EQ(!drawn.empty(), GetParam().draws) << GetParam().count << " points";
    EXPECT_EQ(PenPosOf(p.Get()), (Position{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Counts, PolyBezierCounts,
                         ::testing::Values(BezierCase{4, true}, BezierCase{7, true}, BezierCase{5, false},
                                           BezierCase{6, false}, BezierCase{2, false}, BezierCase{3, false},
                                           BezierCase{8, false}));

class PolyBezierToCounts : public ::testing::TestWithParam<BezierCase> {};

TEST_P(PolyBezierToCounts, StartAtThePenAndDrawOnlyForThreeNPoints) {
    // These are the points of the test above without the first, (2, 12), which the pen supplies
    // here. One curve therefore takes three points and two take six; four points draw with
    // PolyBezier but not with this member.
    const std::vector<Position> all = {{6, 2}, {10, 2}, {14, 12}, {18, 22}, {22, 22}, {26, 12}, {27, 5}};
    PainterRef p;
    ASSERT_EQ(p->CreateImage(30, 24), S_OK);
    ASSERT_EQ(p->MoveTo(2, 12), S_OK);
    const Snapshot before = SnapshotOf(p.Get());
    const std::vector<Position> points(all.begin(), all.begin() + std::ptrdiff_t(GetParam().count));
    ASSERT_EQ(p->PolyBezierTo(CurvePoints(points).Get()), S_OK);
    const auto drawn = Changes(before, SnapshotOf(p.Get()), 30);
    EXPECT_EQ(!drawn.empty(), GetParam().draws) << GetParam().count << " points";
    // The pen moves to the last point that was read, (14, 12) for three points and (26, 12) for
    // six. For the counts that draw nothing, the pen is deliberately not checked.
    if (GetParam().draws) {
        EXPECT_EQ(drawn.count({2, 12}), 1u) << "the first curve starts at the pen position";
        EXPECT_EQ(PenPosOf(p.Get()), points.back());
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, PolyBezierToCounts,
                         ::testing::Values(BezierCase{3, true}, BezierCase{6, true}, BezierCase{4, false},
                                           BezierCase{5, false}, BezierCase{1, false}, BezierCase{2, false},
                                           BezierCase{7, false}));

struct PointMember {
    std::string name;
    HRESULT (IPainter::*call)(VARIANT);
};

const PointMember PointMembers[] = {
    {"Polyline", &IPainter::Polyline},
    {"PolyBezier", &IPainter::PolyBezier},
    {"PolyBezierTo", &IPainter::PolyBezierTo},
    {"Polygon", &IPainter::Polygon},
};

class PointListInput : public ::testing::TestWithParam<PointMember> {
protected:
    void SetUp() override {
        ASSERT_EQ(p->CreateImage(16, 16), S_OK);
        ASSERT_EQ(p->MoveTo(3, 4), S_OK);
    }
    PainterRef p;
};

TEST_P(PointListInput, EmptyListsDrawNothingAndSucceed) {
    const Snapshot before = SnapshotOf(p.Get());
    // None of these leaves a point to read. A single row has upper bound 0, and the last array has
    // rows -10 to -8, whose negative upper bound also counts as no points.
    for (const OleVariant& value : std::vector<OleVariant>{Matrix({{1, 2}}), Matrix({{1}}),
             VariantArray({{3, -10}, {2, 0}}, [](const std::vector<LONG>&) { return Int(1); })}) {
        EXPECT_EQ((p.Get()->*GetParam().call)(value.Get()), S_OK);
    }
    EXPECT_TRUE(Changes(before, SnapshotOf(p.Get()), 16).empty());
    EXPECT_EQ(PenPosOf(p.Get()), (Position{3, 4}));
}

TEST_P(PointListInput, UnconvertibleListsFailWithTheSystemTextAndDrawNothing) {
    SAFEARRAY* none = nullptr;
    VARIANT nullArray;
    VariantInit(&nullArray);
    nullArray.vt = VT_BYREF | VT_ARRAY | VT_VARIANT;
    nullArray.pparray = &none;
    // The bad elements sit in row 1 of three, because row 2 is never read and a bad value there
    // would go unnoticed. The last two arrays are tiny but end at index INT32_MAX, in the rows and
    // in the columns. Taken as a count, that bound claims 2147483647 points, and the call has to
    // fail on it.
    const std::vector<OleVariant> values = {
        Int(5), Null(), Empty(), Text("1,2,3,4"), Vector({1, 2, 3, 4}), Matrix({{1, 2}, {3, 4}, {5, 6}}, 1, 0),
        Matrix({{1, 2}, {3, 4}, {5, 6}}, 0, 1), TextMatrix({{"1", "2"}, {"x", "4"}, {"5", "6"}}),
        VariantArray({{3, 0}, {2, 0}}, [](const std::vector<LONG>& i) { return i[0] == 1 ? Null() : Int(1); }),
        VariantArray({{2, LONG(INT32_MAX - 1)}, {2, 0}}, [](const std::vector<LONG>&) { return Int(1); }),
        VariantArray({{2, 0}, {3, LONG(INT32_MAX - 2)}}, [](const std::vector<LONG>&) { return Int(1); }),
    };
    const Snapshot before = SnapshotOf(p.Get());
    for (const OleVariant& value : values) {
        SetErrorInfo(0, nullptr);
        EXPECT_EQ((p.Get()->*GetParam().call)(value.Get()), E_UNEXPECTED);
        const auto record = TakeErrorRecord();
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->Description, "Catastrophic failure");
    }
    EXPECT_EQ((p.Get()->*GetParam().call)(nullArray), E_UNEXPECTED);
    EXPECT_TRUE(Changes(before, SnapshotOf(p.Get()), 16).empty());
    EXPECT_EQ(PenPosOf(p.Get()), (Position{3, 4}));
}

TEST_P(PointListInput, TypedAndReferencedArraysAreAccepted) {
    // Five rows give four points, enough for every member to accept. PolyBezierTo draws nothing
    // with four, which is why only the status is checked and not the pixels.
    OleVariant typed = Int32Matrix({{2, 2}, {14, 2}, {14, 14}, {2, 14}, {0, 0}});
    ArrayReference reference(typed);
    OleVariant variants = Matrix({{2, 2}, {14, 2}, {14, 14}, {2, 14}, {0, 0}});
    const VARIANT byVariant = VariantReference(variants);
    EXPECT_EQ((p.Get()->*GetParam().call)(typed.Get()), S_OK);
    EXPECT_EQ((p.Get()->*GetParam().call)(reference.View), S_OK);
    EXPECT_EQ((p.Get()->*GetParam().call)(byVariant), S_OK);
}

INSTANTIATE_TEST_SUITE_P(Members, PointListInput, ::testing::ValuesIn(PointMembers),
                         [](const auto& info) { return info.param.name; });

// ---- Coordinates far outside the image ----

TEST_F(PainterShapes, ExtremeCoordinatesAreNoFailures) {
    // The difference between these two is 4294967295, which does not fit in 32 signed bits, so a
    // width or height computed from them in that type would overflow.
    const int32_t big = INT32_MAX, small = INT32_MIN;
    // The calls run in this order on one painter and the pen carries over between them. "LineTo
    // back" starts where "LineTo far" ended, and PolyBezierTo starts wherever the earlier calls
    // left the pen.
    const std::vector<std::pair<std::string, std::function<HRESULT()>>> calls = {
        {"LineTo far", [&] { return p->LineTo(big, big); }},
        {"LineTo back", [&] { return p->LineTo(small, small); }},
        {"MoveTo", [&] { return p->MoveTo(small, big); }},
        {"LineTo across", [&] { return p->LineTo(big, small); }},
        {"Rectangle", [&] { return p->Rectangle(Int(small).Get(), small, big, big); }},
        {"Rectangle inverted", [&] { return p->Rectangle(Int(big).Get(), big, small, small); }},
        {"Ellipse", [&] { return p->Ellipse(Int(small).Get(), small, big, big); }},
        {"FillRect", [&] { return p->FillRect(Int(small).Get(), small, big, big); }},
        {"FrameRect", [&] { return p->FrameRect(Int(small).Get(), small, big, big); }},
        {"RoundRect", [&] { return p->RoundRect(small, small, big, big, big, big); }},
        {"Arc", [&] { return p->Arc(small, small, big, big, big, 0, small, 0); }},
        {"Chord", [&] { return p->Chord(small, small, big, big, 0, 0, 0, 0); }},
        {"Pie", [&] { return p->Pie(small, small, big, big, big, big, small, small); }},
        {"Polyline", [&] { return p->Polyline(Matrix({{small, small}, {big, big}, {small, big}, {0, 0}}).Get()); }},
        {"Polygon", [&] { return p->Polygon(Matrix({{small, small}, {big, small}, {0, big}, {0, 0}}).Get()); }},
        {"PolyBezier",
         [&] { return p->PolyBezier(Matrix({{small, small}, {big, small}, {small, big}, {big, big}, {0, 0}}).Get()); }},
        {"PolyBezierTo",
         [&] { return p->PolyBezierTo(Matrix({{big, small}, {small, big}, {big, big}, {0, 0}}).Get()); }},
        {"PixelColor", [&] { return p->Set_PixelColor(big, big, Text("red").Get()); }},
        {"degenerate Ellipse", [&] { return p->Ellipse(Int(5).Get(), 5, 5, 5); }},
        {"degenerate Arc", [&] { return p->Arc(5, 5, 5, 5, 5, 5, 5, 5); }},
        {"degenerate Pie", [&] { return p->Pie(5, 5, 6, 6, 5, 5, 5, 5); }},
        {"negative RoundRect corners", [&] { return p->RoundRect(2, 2, 20, 20, -5, small); }},
    };
    // Values other than the defaults are set first, so the reads after the loop would show a
    // drawing call that reset the pen or the brush or left it changed. Pen mode and width are not
    // set here and are compared with their defaults.
    ASSERT_EQ(p->Set_PenColor(Text("#102030").Get()), S_OK);
    ASSERT_EQ(p->Set_BrushColor(Text("#405060").Get()), S_OK);
    ASSERT_EQ(p->Set_BrushStyle(Text("bsCross").Get()), S_OK);
    for (const auto& [label, call] : calls) EXPECT_EQ(call(), S_OK) << label;
    EXPECT_EQ(WidthOf(p.Get()), 30);
    EXPECT_EQ(HeightOf(p.Get()), 24);
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_PenColor(r); }), "#102030");
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_BrushColor(r); }), "#405060");
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_BrushStyle(r); }), "bsCross");
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_PenMode(r); }), "pmCopy");
    int32_t width = 0;
    ASSERT_EQ(p->Get_PenWidth(&width), S_OK);
    EXPECT_EQ(width, 1);
}

TEST_F(PainterShapes, WidePenAndHugeWidthStillSucceed) {
    ASSERT_EQ(p->Set_PenWidth(100000), S_OK);
    EXPECT_EQ(p->MoveTo(0, 0), S_OK);
    EXPECT_EQ(p->LineTo(10, 10), S_OK);
    EXPECT_EQ(p->Rectangle(Int(2).Get(), 2, 8, 8), S_OK);
    // The pixel (15, 12) lies beyond the end of the line and outside the rectangle, so only the
    // width of the pen can have reached it.
    EXPECT_EQ(PixelAt(p.Get(), 15, 12), "#000000") << "a pen that wide covers the small image";
}

// ---- SetCanvasColor ----

struct BrushState {
    std::string style;
    std::string color;
};

std::ostream& operator<<(std::ostream& out, const BrushState& c) {
    return out << c.style << " " << c.color;
}

class CanvasColor : public ::testing::TestWithParam<BrushState> {};

TEST_P(CanvasColor, FillsEveryPixelAndRestoresTheBrush) {
    const BrushState brush = GetParam();
    PainterRef p;
    ASSERT_EQ(p->CreateImage(8, 6), S_OK);
    ASSERT_EQ(p->Set_BrushColor(Text(brush.color).Get()), S_OK);
    // The style is set after the colour, so the brush has the tested style whatever assigning a
    // colour may do to it.
    ASSERT_EQ(p->Set_BrushStyle(Text(brush.style).Get()), S_OK);
    // The colour is read back instead of taken from the parameter, because the getter answers in
    // "#RRGGBB" form and reports white for a clear brush whatever colour was set.
    const std::string color = ReadText([&](VARIANT* r) { return p->Get_BrushColor(r); });
    ASSERT_EQ(p->Set_PenColor(Text("lime").Get()), S_OK);
    ASSERT_EQ(p->MoveTo(3, 2), S_OK);
    ASSERT_EQ(p->SetCanvasColor(Text("navy").Get()), S_OK);
    for (const std::string& pixel : SnapshotOf(p.Get())) EXPECT_EQ(pixel, "#000080");
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_BrushStyle(r); }), brush.style);
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_BrushColor(r); }), color);
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_PenColor(r); }), "#00FF00");
    EXPECT_EQ(PenPosOf(p.Get()), (Position{3, 2}));
}

INSTANTIATE_TEST_SUITE_P(Brushes, CanvasColor,
                         ::testing::Values(BrushState{"bsSolid", "red"}, BrushState{"bsSolid", "white"},
                                           BrushState{"bsClear", "red"}, BrushState{"bsCross", "#102030"},
                                           BrushState{"bsDiagCross", "yellow"},
                                           BrushState{"bsHorizontal", "navy"}));

TEST_F(PainterShapes, SetCanvasColorWithClearBrushLeavesItClearAndWhite) {
    ASSERT_EQ(p->Set_BrushStyle(Text("bsClear").Get()), S_OK);
    ASSERT_EQ(p->SetCanvasColor(Text("red").Get()), S_OK);
    EXPECT_EQ(PixelAt(p.Get(), 0, 0), "#FF0000");
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_BrushStyle(r); }), "bsClear");
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_BrushColor(r); }), "#FFFFFF");
    // The restored clear brush still paints nothing inside figures.
    ASSERT_EQ(p->Rectangle(Int(5).Get(), 5, 15, 15), S_OK);
    // The clear brush reports white, yet the pixel keeps the red of the canvas. That tells an
    // unpainted inside apart from one filled with white.
    EXPECT_EQ(PixelAt(p.Get(), 10, 10), "#FF0000");
}

TEST_F(PainterShapes, SetCanvasColorIsAPlainFillWhateverThePenAndCopyMode) {
    // Each of these settings would show if the fill went through it: pmNot inverts what is there,
    // psClear draws no outline, and cmBlackness turns copied areas black. The red pixel makes the
    // old image uneven, so a fill that mixed with it would leave a trace.
    ASSERT_EQ(p->Set_PenMode(Text("pmNot").Get()), S_OK);
    ASSERT_EQ(p->Set_PenStyle(Text("psClear").Get()), S_OK);
    ASSERT_EQ(p->Set_CopyMode(Text("cmBlackness").Get()), S_OK);
    ASSERT_EQ(p->Set_PixelColor(4, 4, Text("red").Get()), S_OK);
    ASSERT_EQ(p->SetCanvasColor(Text("#336699").Get()), S_OK);
    for (const std::string& pixel : Take()) EXPECT_EQ(pixel, "#336699");
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_PenMode(r); }), "pmNot");
    EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_CopyMode(r); }), "cmBlackness");
}

TEST_F(PainterShapes, SetCanvasColorTakesNumbersAndEmptyAsBlack) {
    // The number is not used as a colour value, for 255 would be red in a GDI COLORREF. It ends up
    // black, just like an unknown name.
    for (const OleVariant& value : std::vector<OleVariant>{Int(255), Empty(), Text("nosuch")}) {
        // Going back to white first keeps the black of the previous value from passing for the
        // result of this one.
        ASSERT_EQ(p->SetCanvasColor(Text("white").Get()), S_OK);
        ASSERT_EQ(p->SetCanvasColor(value.Get()), S_OK);
        EXPECT_EQ(PixelAt(p.Get(), 29, 23), "#000000");
    }
}

TEST_F(PainterShapes, SetCanvasColorFailuresLeaveTheImage) {
    // The red pixel lets the comparison notice a failed call that reset the image to a single
    // colour.
    ASSERT_EQ(p->Set_PixelColor(5, 5, Text("red").Get()), S_OK);
    struct Case {
        OleVariant Value;
        std::string Message;
        bool BrushMadeSolid;   // a value with a text form fails after the brush was made solid
    };
    for (const char* style : {"bsClear", "bsSolid", "bsCross"}) {
        const std::vector<Case> cases = [] {
            std::vector<Case> list;
            list.push_back({Text("#XYZ"), "Catastrophic failure", true});
            list.push_back({Text("#"), "Catastrophic failure", true});
            list.push_back({Null(), "Could not convert variant of type (Null) into type (String)", false});
            list.push_back({Matrix({{1, 2}, {3, 4}}),
                            "Could not convert variant of type (Array Variant) into type (String)", false});
            return list;
        }();
        for (const Case& c : cases) {
            ASSERT_EQ(p->Set_BrushStyle(Text(style).Get()), S_OK);
            ASSERT_EQ(p->Set_BrushColor(Text("teal").Get()), S_OK);
            // The style is set a second time so that the brush has it at the call, even if
            // assigning the colour changed it.
            ASSERT_EQ(p->Set_BrushStyle(Text(style).Get()), S_OK);
            // This reads teal for the solid and crossed styles and white for the clear one, so the
            // check after the failure cannot use a fixed value.
            const std::string brushColor = ReadText([&](VARIANT* r) { return p->Get_BrushColor(r); });
            const Snapshot before = Take();
            SetErrorInfo(0, nullptr);
            ExpectFailure(p->SetCanvasColor(c.Value.Get()), c.Message);
            // The two outcomes show the order of steps inside the call. Null and an array fail
            // while being turned into text, before the brush is touched. "#XYZ" passes that step
            // and fails as a colour once the brush is solid, and the earlier style is not brought
            // back.
            EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_BrushStyle(r); }),
                      c.BrushMadeSolid ? "bsSolid" : style)
                << c.Message;
            // A clear brush is white, and stays white when it is made solid.
            EXPECT_EQ(ReadText([&](VARIANT* r) { return p->Get_BrushColor(r); }), brushColor);
            EXPECT_TRUE(ChangesSince(before).empty()) << style << " " << c.Message;
        }
    }
}

// ---- Without an image ----

TEST(PainterShapesWithoutImage, EveryMemberFailsWithoutRecord) {
    PainterRef p;
    // Cleared once here and looked at once at the end, so a record written by any of the calls in
    // between makes the test fail.
    SetErrorInfo(0, nullptr);
    OleVariant result;
    const OleVariant points = Matrix({{1, 1}, {5, 5}, {0, 0}});
    EXPECT_EQ(p->MoveTo(1, 1), E_UNEXPECTED);
    EXPECT_EQ(p->LineTo(1, 1), E_UNEXPECTED);
    EXPECT_EQ(p->Arc(1, 1, 5, 5, 1, 1, 5, 5), E_UNEXPECTED);
    EXPECT_EQ(p->Chord(1, 1, 5, 5, 1, 1, 5, 5), E_UNEXPECTED);
    EXPECT_EQ(p->Pie(1, 1, 5, 5, 1, 1, 5, 5), E_UNEXPECTED);
    EXPECT_EQ(p->RoundRect(1, 1, 5, 5, 1, 1), E_UNEXPECTED);
    for (const RectangleMember& member : RectangleMembers) {
        EXPECT_EQ((p.Get()->*member.call)(Int(1).Get(), 1, 5, 5), E_UNEXPECTED) << member.name;
        // Null would be reported as a conversion error if the argument were looked at. The absence
        // of a record at the end shows that the missing image is noticed first; the same goes for
        // Int(3) in the point members and Null in SetCanvasColor.
        EXPECT_EQ((p.Get()->*member.call)(Null().Get(), 1, 5, 5), E_UNEXPECTED) << member.name;
    }
    for (const PointMember& member : PointMembers) {
        EXPECT_EQ((p.Get()->*member.call)(points.Get()), E_UNEXPECTED) << member.name;
        EXPECT_EQ((p.Get()->*member.call)(Int(3).Get()), E_UNEXPECTED) << member.name;
    }
    EXPECT_EQ(p->Get_PixelColor(1, 1, &result), E_UNEXPECTED);
    // A getter that fails must not leave a value behind for the host to use.
    EXPECT_EQ(result.Get().vt, VT_EMPTY);
    EXPECT_EQ(p->Set_PixelColor(1, 1, Text("red").Get()), E_UNEXPECTED);
    EXPECT_EQ(p->SetCanvasColor(Text("red").Get()), E_UNEXPECTED);
    EXPECT_EQ(p->SetCanvasColor(Null().Get()), E_UNEXPECTED);
    EXPECT_FALSE(TakeErrorRecord().has_value());
}

}  // namespace
