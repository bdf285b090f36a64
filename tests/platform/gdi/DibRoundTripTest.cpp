// Pixels through GetDIBits, SetDIBits and DIB sections at every depth.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// At width 5 a row needs 1, 3, 5, 10, 15 or 20 bytes depending on depth. All but the last are
// padded up to a multiple of four, so comparing whole buffers also covers the padding bytes.
constexpr int W = 5, H = 3;   // odd width: rows of 1 and 4 bits end inside a byte

// The 8-bit value a channel level stands for: its bits repeated downwards.
uint8_t Expand5(uint32_t level) { return uint8_t((level << 3) | (level >> 2)); }
// The low bits repeat the high ones so that the top level reaches 255: 63 gives 252 | 3. Level 32
// gives 128 | 2 = 130, while Expand5(16) gives 128 | 4 = 132, so the two middle levels differ
// slightly.
uint8_t Expand6(uint32_t level) { return uint8_t((level << 2) | (level >> 4)); }

// One pixel format with its sample pixels. values and expected run in parallel and must have the
// same length, because FixtureColor picks from expected with an index reduced by the size of
// values.
struct DepthCase {
    std::string name;
    int bitsPerPixel;
    DWORD compression;
    // Red, green and blue masks in that order. InfoFor reads them only for BI_BITFIELDS; the other
    // cases leave them zero.
    DWORD masks[3];
    // Entries within one table must differ. The trip from a screen bitmap finds an index by its
    // colour, and a duplicate would leave open which index comes back.
    std::vector<RGBQUAD> colors;     // indexed depths
    // For indexed depths these are positions in colors. Each must fit in bitsPerPixel, since
    // FixtureRows shifts values of 1 and 4 bits into place without masking. Bits that belong to no
    // channel stay zero, because a trip through a screen bitmap could not bring them back.
    std::vector<uint32_t> values;    // pixel values used by the fixture, cycled over the pixels
    std::vector<COLORREF> expected;  // the colour each value stands for
};

// The expected colours follow from the channel layout. In 565, 0x8410 splits into levels 16, 32
// and 16, giving RGB(132, 130, 132), and 0x0841 into 1, 2 and 1, giving RGB(8, 8, 8). The two
// 32-bit cases share the value 0x00ABCDEF but swap red and blue, so its red is 0xAB in one and
// 0xEF in the other.
std::vector<DepthCase> DepthCases() {
    const COLORREF teal = RGB(0, 128, 128), orange = RGB(255, 128, 0);
    return {
        {"Mono", 1, BI_RGB, {}, {Quad(RGB(10, 20, 30)), Quad(RGB(200, 210, 220))}, {0, 1, 1},
         {RGB(10, 20, 30), RGB(200, 210, 220), RGB(200, 210, 220)}},
        {"Four", 4, BI_RGB, {}, {Quad(0), Quad(teal), Quad(orange), Quad(RGB(1, 2, 3))}, {3, 0, 2, 1},
         {RGB(1, 2, 3), 0, orange, teal}},
        {"Eight", 8, BI_RGB, {}, {Quad(teal), Quad(orange), Quad(RGB(9, 9, 9))}, {2, 1, 0},
         {RGB(9, 9, 9), orange, teal}},
        {"Sixteen555", 16, BI_RGB, {}, {}, {0x7C00, 0x03E0, 0x001F, 0x4210, 0x7FFF, 0x0000},
         {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(Expand5(16), Expand5(16), Expand5(16)),
          RGB(255, 255, 255), 0}},
        {"Sixteen565", 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, {}, {0xF800, 0x07E0, 0x001F, 0x8410, 0x0841},
         {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(Expand5(16), Expand6(32), Expand5(16)),
          RGB(Expand5(1), Expand6(2), Expand5(1))}},
        {"TwentyFour", 24, BI_RGB, {}, {}, {0x123456, 0xFFFFFF, 0x000000, 0xFE0102},
         {RGB(0x12, 0x34, 0x56), RGB(255, 255, 255), 0, RGB(0xFE, 0x01, 0x02)}},
        {"ThirtyTwo", 32, BI_RGB, {}, {}, {0x00ABCDEF, 0x00010203, 0x00FF0000},
         {RGB(0xAB, 0xCD, 0xEF), RGB(1, 2, 3), RGB(255, 0, 0)}},
        {"ThirtyTwoBitfields", 32, BI_BITFIELDS, {0x0000FF, 0x00FF00, 0xFF0000}, {}, {0x00ABCDEF, 0x00010203},
         {RGB(0xEF, 0xCD, 0xAB), RGB(3, 2, 1)}},
    };
}

// The sign of height chooses the row order: positive describes bottom-up rows, negative top-down
// ones. Callers must pair it with the matching topDown argument of FixtureRows.
BITMAPINFO InfoFor(const DepthCase& depth, int height) {
    BITMAPINFO info = DibInfo(W, height, depth.bitsPerPixel, depth.colors, depth.compression);
    // The masks occupy the memory where a colour table would start, so they are written only for
    // the format that reads them there.
    if (depth.compression == BI_BITFIELDS)
        SetMasks(info, depth.masks[0], depth.masks[1], depth.masks[2]);
    return info;
}

// The values run on across row ends, so a list whose length does not divide W shifts from one row
// to the next. Mono's {0, 1, 1} gives 0 1 1 0 1 in row 0 and 1 0 1 1 0 in row 1, which starts at
// index 5 % 3 = 2.
uint32_t FixtureValue(const DepthCase& depth, int x, int y) {
    return depth.values[size_t(x + y * W) % depth.values.size()];
}
// Uses the same index as FixtureValue, so both describe the same pixel.
COLORREF FixtureColor(const DepthCase& depth, int x, int y) {
    return depth.expected[size_t(x + y * W) % depth.values.size()];
}

// DIB rows of the fixture in the depth's layout, picture row 0 first or last.
std::vector<uint8_t> FixtureRows(const DepthCase& depth, bool topDown) {
    const size_t stride = DibStride(W, depth.bitsPerPixel);
    // Must start as zeros: the 1-bit and 4-bit cases OR pixels into shared bytes, and the padding
    // is part of later comparisons.
    std::vector<uint8_t> rows(stride * H, 0);
    for (int y = 0; y < H; ++y) {
        // Bottom-up, picture row 0 goes to the last stored row, here row 2.
        uint8_t* row = rows.data() + stride * size_t(topDown ? y : H - 1 - y);
        for (int x = 0; x < W; ++x) {
            const uint32_t v = FixtureValue(depth, x, y);
            switch (depth.bitsPerPixel) {
            // The leftmost pixel takes the highest bit. Mono's first row, 0 1 1 0 1, becomes 0x68
            // with the three low bits unused.
            case 1: row[x / 8] |= uint8_t(v << (7 - x % 8)); break;
            // The even column takes the high half of the byte, so Four's first row, 3 0 2 1 3,
            // becomes 0x30 0x21 0x30.
            case 4: row[x / 2] |= uint8_t(v << (x % 2 ? 0 : 4)); break;
            default:
                // Whole-byte depths store the lowest byte first: 0x123456 at 24 bits becomes 56 34
                // 12, which is blue, green, red.
                for (int b = 0; b < depth.bitsPerPixel / 8; ++b)
                    row[x * depth.bitsPerPixel / 8 + b] = uint8_t(v >> (8 * b));
            }
        }
    }
    return rows;
}

// The 24-bit rows (top-down) that show the fixture's colours.
std::vector<uint8_t> ExpectedBgrRows(const DepthCase& depth) {
    const size_t stride = DibStride(W, 24);
    std::vector<uint8_t> rows(stride * H, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const COLORREF c = FixtureColor(depth, x, y);
            uint8_t* p = rows.data() + stride * size_t(y) + 3 * size_t(x);
            // A COLORREF keeps red in its lowest byte, but 24-bit DIB rows start with blue, so the
            // channels are placed one by one.
            p[0] = GetBValue(c); p[1] = GetGValue(c); p[2] = GetRValue(c);
        }
    return rows;
}

class EveryDepth : public ::testing::TestWithParam<DepthCase> {};

// A DIB section filled from rows of its own format gives the same rows back, whichever way up either
// side stores them.
TEST_P(EveryDepth, SectionGivesBackItsOwnRows) {
    const DepthCase& depth = GetParam();
    // The four combinations separate the height sign given to the section from that of the
    // caller's rows; neither may change the picture.
    for (const bool sectionTopDown : {false, true}) {
        for (const bool rowsTopDown : {false, true}) {
            BITMAPINFO sectionInfo = InfoFor(depth, sectionTopDown ? -H : H);
            void* bits = nullptr;
            SelectedBitmap section(CreateDIBSection(nullptr, &sectionInfo, DIB_RGB_COLORS, &bits, nullptr, 0));
            ASSERT_NE(section.Bitmap, nullptr);
            ASSERT_NE(bits, nullptr);
            BITMAPINFO rowsInfo = InfoFor(depth, rowsTopDown ? -H : H);
            const std::vector<uint8_t> rows = FixtureRows(depth, rowsTopDown);
            ASSERT_EQ(SetDIBits(section.Dc, section.Bitmap, 0, H, rows.data(), &rowsInfo, DIB_RGB_COLORS), H);
            std::vector<uint8_t> out(rows.size(), 0);
            // GetDIBits takes a writable header and can fill in its fields, so it gets one of its
            // own instead of sharing rowsInfo.
            BITMAPINFO outInfo = InfoFor(depth, rowsTopDown ? -H : H);
            ASSERT_EQ(GetDIBits(section.Dc, section.Bitmap, 0, H, out.data(), &outInfo, DIB_RGB_COLORS), H);
            EXPECT_EQ(out, rows) << "section top-down " << sectionTopDown << ", rows top-down " << rowsTopDown;
            // The section's memory is top-down rows of its own format.
            const std::vector<uint8_t> topDownRows = FixtureRows(depth, true);
            // The comparison uses top-down rows on every pass, also when sectionInfo has a
            // positive height. Code that writes through bits has to follow this order.
            EXPECT_EQ(0, std::memcmp(bits, topDownRows.data(), topDownRows.size()));
        }
    }
}

// Read as 24 bits, every depth shows exactly the colours its values stand for.
TEST_P(EveryDepth, TwentyFourBitViewShowsExactColours) {
    const DepthCase& depth = GetParam();
    BITMAPINFO info = InfoFor(depth, -H);
    void* bits = nullptr;
    SelectedBitmap section(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_NE(section.Bitmap, nullptr);
    const std::vector<uint8_t> rows = FixtureRows(depth, true);
    // Writing straight to the section's memory leaves SetDIBits out, so a mismatch below comes
    // from reading or from the layout of the memory.
    std::memcpy(bits, rows.data(), rows.size());

    BITMAPINFO out24 = DibInfo(W, -H, 24);
    std::vector<uint8_t> out(DibStride(W, 24) * H, 0);
    ASSERT_EQ(GetDIBits(section.Dc, section.Bitmap, 0, H, out.data(), &out24, DIB_RGB_COLORS), H);
    EXPECT_EQ(out, ExpectedBgrRows(depth));
    // GetPixel reaches the same pixels by a second route, which checks the colour conversion
    // without relying on the row layout of GetDIBits.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            EXPECT_EQ(GetPixel(section.Dc, x, y), FixtureColor(depth, x, y)) << x << "," << y;
}

// Colours that a format holds survive a trip from a screen bitmap into that format and back.
TEST_P(EveryDepth, ScreenBitmapThroughTheFormatAndBack) {
    // The screen bitmap starts with colours the format can represent exactly, so neither direction
    // may lose anything. For example, level 16 of five bits arrives as 132, whose top five bits
    // are 16 again.
    const DepthCase& depth = GetParam();
    BITMAPINFO in24 = DibInfo(W, -H, 24);
    const std::vector<uint8_t> colors = ExpectedBgrRows(depth);
    SelectedBitmap screen(CreateCompatibleBitmap(nullptr, W, H));
    ASSERT_EQ(SetDIBits(screen.Dc, screen.Bitmap, 0, H, colors.data(), &in24, DIB_RGB_COLORS), H);

    // The format's own colour table is offered through the DC's palette, so indices find it.
    HPALETTE palette = nullptr;
    if (!depth.colors.empty()) {
        // LOGPALETTE ends in an array declared with one entry, and the remaining entries follow it
        // in the same block. The size therefore leaves room for one entry more than is used.
        std::vector<uint8_t> storage(sizeof(LOGPALETTE) + depth.colors.size() * sizeof(PALETTEENTRY));
        auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
        // 0x300 is the version number GDI expects in a logical palette.
        logical->palVersion = 0x300;
        logical->palNumEntries = WORD(depth.colors.size());
        // Copied field by field because RGBQUAD stores blue first and PALETTEENTRY red first. The
        // order is kept, so palette index i means the same colour as index i in the fixture.
        for (size_t i = 0; i < depth.colors.size(); ++i)
            logical->palPalEntry[i] = {depth.colors[i].rgbRed, depth.colors[i].rgbGreen, depth.colors[i].rgbBlue, 0};
        palette = CreatePalette(logical);
        ASSERT_NE(palette, nullptr);
    }
    // The previous palette is kept so that it can be put back. For depths without a colour table
    // nothing is selected and both handles stay null.
    HPALETTE previous = palette ? SelectPalette(screen.Dc, palette, false) : nullptr;
    // Positive height, to match the bottom-up rows from FixtureRows(depth, false) below.
    // CreateDIBitmap later reads this same structure in the state GetDIBits leaves it.
    BITMAPINFO formatInfo = InfoFor(depth, H);
    std::vector<uint8_t> inFormat(DibStride(W, depth.bitsPerPixel) * H, 0);
    ASSERT_EQ(GetDIBits(screen.Dc, screen.Bitmap, 0, H, inFormat.data(), &formatInfo, DIB_RGB_COLORS), H);
    if (palette) {
        // The palette has to be deselected before DeleteObject, since a palette still selected
        // into a DC must not be deleted.
        SelectPalette(screen.Dc, previous, false);
        EXPECT_TRUE(DeleteObject(palette));
    }
    // Exact indices are required, not just similar colours: in Eight, a pixel of RGB(9, 9, 9) must
    // come back as 2.
    EXPECT_EQ(inFormat, FixtureRows(depth, false));

    // CBM_INIT makes the new bitmap start from inFormat; without it the rows would be ignored.
    SelectedBitmap back(CreateDIBitmap(nullptr, &formatInfo.bmiHeader, CBM_INIT, inFormat.data(), &formatInfo,
                                       DIB_RGB_COLORS));
    ASSERT_NE(back.Bitmap, nullptr);
    std::vector<uint8_t> out(colors.size(), 0);
    BITMAPINFO out24 = DibInfo(W, -H, 24);
    ASSERT_EQ(GetDIBits(back.Dc, back.Bitmap, 0, H, out.data(), &out24, DIB_RGB_COLORS), H);
    EXPECT_EQ(out, colors);
}

// The case name becomes part of the test name, so it must be unique within the table and contain
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, EveryDepth, ::testing::ValuesIn(DepthCases()),
                         [](const auto& info) { return info.param.name; });

// --- The header forms of GetDIBits ---------------------------------------------------------------

TEST(GetDIBitsQuery, ZeroDepthDescribesTheBitmapItself) {
    SelectedBitmap screen(CreateCompatibleBitmap(nullptr, 7, 4));
    BITMAPINFO info{};
    // biSize is the one field a caller must supply here. The zero biBitCount together with the
    // null bits pointer turns the call into a question about the bitmap.
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    EXPECT_NE(GetDIBits(screen.Dc, screen.Bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(info.bmiHeader.biWidth, 7);
    EXPECT_EQ(info.bmiHeader.biHeight, 4);
    EXPECT_EQ(info.bmiHeader.biBitCount, 24);
    EXPECT_EQ(info.bmiHeader.biPlanes, 1);
    EXPECT_EQ(info.bmiHeader.biCompression, BI_RGB);
    // Seven pixels take 21 bytes, padded to 24, for each of four rows.
    EXPECT_EQ(info.bmiHeader.biSizeImage, 24u * 4);
}

TEST(GetDIBitsQuery, ZeroDepthOfABitfieldsSectionGivesItsMasks) {
    BITMAPINFO info = DibInfo(3, 2, 16, {}, BI_BITFIELDS);
    SetMasks(info, 0xF800, 0x07E0, 0x001F);
    void* bits = nullptr;
    SelectedBitmap section(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    BITMAPINFO query{};
    query.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // biSize covers only the header, yet the three masks are written behind it into bmiColors, so
    // the caller must provide that room.
    EXPECT_NE(GetDIBits(section.Dc, section.Bitmap, 0, 0, nullptr, &query, DIB_RGB_COLORS), 0);
    EXPECT_EQ(query.bmiHeader.biBitCount, 16);
    EXPECT_EQ(query.bmiHeader.biCompression, BI_BITFIELDS);
    const auto* masks = reinterpret_cast<const DWORD*>(query.bmiColors);
    EXPECT_EQ(masks[0], 0xF800u);
    EXPECT_EQ(masks[1], 0x07E0u);
    EXPECT_EQ(masks[2], 0x001Fu);
    // With bits but no depth nothing is copied.
    uint8_t rows[16] = {};
    // The first call has set the depth to 16. Without this reset the second would be an ordinary
    // copy of two rows.
    query.bmiHeader.biBitCount = 0;
    EXPECT_EQ(GetDIBits(section.Dc, section.Bitmap, 0, 2, rows, &query, DIB_RGB_COLORS), 0);
}

struct QueryCase {
    const char* name;
    int bitsPerPixel;
    DWORD compression;
    // Bytes per row at the test's width of 9, padding included: 9 bits round up to 4 bytes, 36
    // bits to 8, and 27 bytes to 28.
    size_t stride;
    std::vector<DWORD> masks;              // expected for BI_BITFIELDS
    // Only a prefix is compared, so a case need not spell out its whole table. An empty list
    // checks nothing.
    std::vector<COLORREF> leadingColors;   // expected first colour-table entries
};

class GetDIBitsQueryTable : public ::testing::TestWithParam<QueryCase> {};

// Without bits the header, the masks and the colour table are filled as a copy would have them.
TEST_P(GetDIBitsQueryTable, FillsSizeMasksAndColours) {
    const QueryCase& row = GetParam();
    SelectedBitmap screen(CreateCompatibleBitmap(nullptr, 9, 2));
    BITMAPINFO info = DibInfo(9, 2, row.bitsPerPixel, {}, row.compression);
    // The filler makes an entry that the call failed to write stand out, where zeros could pass
    // for black.
    std::memset(info.bmiColors, 0xEE, sizeof(info.bmiColors));
    // Runs after the fill because it writes to the same memory. Zero masks on input show that the
    // expected ones come from GetDIBits and are not the caller's own left in place.
    if (row.compression == BI_BITFIELDS)
        SetMasks(info, 0, 0, 0);
    EXPECT_NE(GetDIBits(screen.Dc, screen.Bitmap, 0, 2, nullptr, &info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(info.bmiHeader.biSizeImage, row.stride * 2);
    const auto* words = reinterpret_cast<const DWORD*>(info.bmiColors);
    for (size_t i = 0; i < row.masks.size(); ++i)
        EXPECT_EQ(words[i], row.masks[i]) << "mask " << i;
    for (size_t i = 0; i < row.leadingColors.size(); ++i) {
        const RGBQUAD& q = info.bmiColors[i];
        EXPECT_EQ(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue), row.leadingColors[i]) << "entry " << i;
    }
}

// No palette is selected in this test, so the colours listed are those the call supplies by
// default.
INSTANTIATE_TEST_SUITE_P(
    Table, GetDIBitsQueryTable,
    ::testing::Values(
        QueryCase{"Mono", 1, BI_RGB, 4, {}, {RGB(0, 0, 0), RGB(255, 255, 255)}},
        QueryCase{"Four", 4, BI_RGB, 8, {}, {RGB(0, 0, 0), RGB(128, 0, 0), RGB(0, 128, 0)}},
        // The halftone colours: 10 static colours, then the cube from black.
        QueryCase{"Eight", 8, BI_RGB, 12, {}, {RGB(0, 0, 0), RGB(128, 0, 0)}},
        QueryCase{"Bitfields16", 16, BI_BITFIELDS, 20, {0xF800, 0x07E0, 0x001F}, {}},
        QueryCase{"Bitfields32", 32, BI_BITFIELDS, 36, {0xFF0000, 0x00FF00, 0x0000FF}, {}},
        QueryCase{"Plain24", 24, BI_RGB, 28, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Row order and partial copies ---------------------------------------------------------------

class RowOrder : public ::testing::Test {
protected:
    // Paints the 1 by 3 bitmap red, green and blue from the top, so a single pixel identifies its
    // row.
    void SetUp() override {
        for (int y = 0; y < 3; ++y)
            SetPixel(bitmap.Dc, 0, y, rowColors[y]);
    }
    // stored counts rows in memory, not in the picture. A one-pixel row takes 4 bytes with
    // padding, so stored row 2 starts at byte 8, and its bytes are blue, green, red.
    COLORREF StoredRowColor(const std::vector<uint8_t>& rows, int stored) const {
        const uint8_t* p = rows.data() + DibStride(1, 24) * size_t(stored);
        return RGB(p[2], p[1], p[0]);
    }
    const COLORREF rowColors[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    SelectedBitmap bitmap{CreateCompatibleBitmap(nullptr, 1, 3)};
};

TEST_F(RowOrder, BottomUpDestinationStoresTheLastRowFirst) {
    BITMAPINFO info = DibInfo(1, 3, 24);
    std::vector<uint8_t> rows(DibStride(1, 24) * 3, 0);
    ASSERT_EQ(GetDIBits(bitmap.Dc, bitmap.Bitmap, 0, 3, rows.data(), &info, DIB_RGB_COLORS), 3);
    EXPECT_EQ(StoredRowColor(rows, 0), rowColors[2]);
    EXPECT_EQ(StoredRowColor(rows, 2), rowColors[0]);
}

TEST_F(RowOrder, TopDownDestinationStoresTheFirstRowFirst) {
    BITMAPINFO info = DibInfo(1, -3, 24);
    std::vector<uint8_t> rows(DibStride(1, 24) * 3, 0);
    ASSERT_EQ(GetDIBits(bitmap.Dc, bitmap.Bitmap, 0, 3, rows.data(), &info, DIB_RGB_COLORS), 3);
    EXPECT_EQ(StoredRowColor(rows, 0), rowColors[0]);
    EXPECT_EQ(StoredRowColor(rows, 2), rowColors[2]);
}

// Scan lines count in storage order: line 1 of a bottom-up DIB is the picture's middle row, and a
// request past the end copies only what exists.
TEST_F(RowOrder, StartAndLinesSelectStoredRows) {
    BITMAPINFO info = DibInfo(1, 3, 24);
    std::vector<uint8_t> rows(DibStride(1, 24) * 3, 0);
    ASSERT_EQ(GetDIBits(bitmap.Dc, bitmap.Bitmap, 1, 5, rows.data(), &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(StoredRowColor(rows, 0), rowColors[1]);
    EXPECT_EQ(StoredRowColor(rows, 1), rowColors[0]);
    // A start equal to the height leaves no line to copy, so the result is 0.
    EXPECT_EQ(GetDIBits(bitmap.Dc, bitmap.Bitmap, 3, 1, rows.data(), &info, DIB_RGB_COLORS), 0);
}

// A DIB of another size covers the bitmap from its top-left corner: a narrower one gets the left
// columns, and a taller bottom-up one has a first stored row that lies below the bitmap.
TEST_F(RowOrder, DibOfAnotherSizeCoversTheTopLeftCorner) {
    BITMAPINFO taller = DibInfo(1, 4, 24);
    // The filler is a byte value absent from the row colours, so an untouched row can be told from
    // one written as black.
    std::vector<uint8_t> rows(DibStride(1, 24) * 4, 0xAB);
    // The result counts the rows the bitmap could supply, three, not the four requested. With
    // height 4, stored row s is picture row 3 - s.
    ASSERT_EQ(GetDIBits(bitmap.Dc, bitmap.Bitmap, 0, 4, rows.data(), &taller, DIB_RGB_COLORS), 3);
    EXPECT_EQ(rows[0], 0xAB);   // stored row 0 is picture row 3: not in the bitmap, not written
    EXPECT_EQ(StoredRowColor(rows, 1), rowColors[2]);
    EXPECT_EQ(StoredRowColor(rows, 3), rowColors[0]);

    // The outer columns get different colours, so scaling the row or taking its right end would
    // not give the expected pixel.
    SelectedBitmap wide(CreateCompatibleBitmap(nullptr, 3, 1));
    SetPixel(wide.Dc, 0, 0, RGB(9, 8, 7));
    SetPixel(wide.Dc, 2, 0, RGB(6, 5, 4));
    BITMAPINFO narrow = DibInfo(1, 1, 24);
    uint8_t one[4] = {};
    ASSERT_EQ(GetDIBits(wide.Dc, wide.Bitmap, 0, 1, one, &narrow, DIB_RGB_COLORS), 1);
    EXPECT_EQ(RGB(one[2], one[1], one[0]), RGB(9, 8, 7));
}

TEST_F(RowOrder, SetDIBitsFromBottomUpRows) {
    // Each group of four is blue, green, red and one padding byte, so the bottom row is red and
    // the top one blue. That reverses what SetUp painted, and the outer rows prove that the copy
    // took place.
    const std::vector<uint8_t> rows = {0, 0, 0xFF, 0, /*bottom*/ 0, 0xFF, 0, 0, /*middle*/ 0xFF, 0, 0, 0 /*top*/};
    BITMAPINFO info = DibInfo(1, 3, 24);
    ASSERT_EQ(SetDIBits(bitmap.Dc, bitmap.Bitmap, 0, 3, rows.data(), &info, DIB_RGB_COLORS), 3);
    EXPECT_EQ(GetPixel(bitmap.Dc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(bitmap.Dc, 0, 1), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(bitmap.Dc, 0, 2), RGB(255, 0, 0));
}

// --- Headers that cannot be used ----------------------------------------------------------------

struct BadHeaderCase {
    const char* name;
    BITMAPINFO info;
};

// Works on a copy, leaving the argument as it was. change is a plain function pointer, so the
// lambdas passed in cannot capture anything.
BITMAPINFO With(BITMAPINFO info, void (*change)(BITMAPINFOHEADER&)) {
    change(info.bmiHeader);
    return info;
}

class BadHeaders : public ::testing::TestWithParam<BadHeaderCase> {};

// One header goes through creating, reading and writing, so all three must agree on what they
// refuse.
TEST_P(BadHeaders, AreRefusedEverywhere) {
    const BITMAPINFO& info = GetParam().info;
    void* bits = nullptr;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    SelectedBitmap screen(CreateCompatibleBitmap(nullptr, 4, 4));
    // Far more than a 4 by 4 picture needs at any depth used here, so buffer size plays no part in
    // the refusal.
    std::vector<uint8_t> rows(4096, 0);
    // GetDIBits needs a header it may write to, while the test parameter is const.
    BITMAPINFO copy = info;
    EXPECT_EQ(GetDIBits(screen.Dc, screen.Bitmap, 0, 4, rows.data(), &copy, DIB_RGB_COLORS), 0);
    EXPECT_EQ(SetDIBits(screen.Dc, screen.Bitmap, 0, 4, rows.data(), &info, DIB_RGB_COLORS), 0);
}

// Each case starts from an ordinary header and changes one property, which ties the refusal to
// that property. The overlapping masks share the bits 0x0F00; the gapped one has bits 8 to 11 and
// 16 to 19 but none between, and does not touch the other two masks.
INSTANTIATE_TEST_SUITE_P(
    Table, BadHeaders,
    ::testing::Values(
        BadHeaderCase{"ZeroWidth", With(DibInfo(4, 4, 24), [](BITMAPINFOHEADER& h) { h.biWidth = 0; })},
        BadHeaderCase{"NegativeWidth", With(DibInfo(4, 4, 24), [](BITMAPINFOHEADER& h) { h.biWidth = -4; })},
        BadHeaderCase{"ZeroHeight", With(DibInfo(4, 4, 24), [](BITMAPINFOHEADER& h) { h.biHeight = 0; })},
        BadHeaderCase{"OddDepth", With(DibInfo(4, 4, 24), [](BITMAPINFOHEADER& h) { h.biBitCount = 12; })},
        BadHeaderCase{"ShortHeader", With(DibInfo(4, 4, 24), [](BITMAPINFOHEADER& h) { h.biSize = 12; })},
        BadHeaderCase{"RunLength", With(DibInfo(4, 4, 8), [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; })},
        BadHeaderCase{"BitfieldsAt24", With(DibInfo(4, 4, 24), [](BITMAPINFOHEADER& h) { h.biCompression = BI_BITFIELDS; })},
        BadHeaderCase{"OverlappingMasks", [] {
            BITMAPINFO info = DibInfo(4, 4, 16, {}, BI_BITFIELDS);
            SetMasks(info, 0xFF00, 0x0FF0, 0x000F);
            return info;
        }()},
        BadHeaderCase{"GappedMask", [] {
            BITMAPINFO info = DibInfo(4, 4, 32, {}, BI_BITFIELDS);
            SetMasks(info, 0x0F0F00, 0xF0, 0x0F);
            return info;
        }()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DibUsage, PaletteIndexColoursAreRefused) {
    // The header itself is an ordinary 8-bit one; only the usage argument of the call is
    // different.
    BITMAPINFO info = DibInfo(4, 4, 8);
    void* bits = nullptr;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_PAL_COLORS, &bits, nullptr, 0), nullptr);
}

// A colour table shorter than the depth allows is kept as given; values past it read as black.
TEST(DibColorTables, ShortTableIsKeptAndChangeable) {
    BITMAPINFO info = DibInfo(2, 1, 8, {Quad(RGB(1, 2, 3)), Quad(RGB(4, 5, 6))});
    uint8_t* bits = nullptr;
    SelectedBitmap section(
        CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0));
    ASSERT_NE(section.Bitmap, nullptr);
    // Index 1 is the last of the two table entries, and 7 lies beyond them although 8 bits can
    // hold it.
    bits[0] = 1;
    bits[1] = 7;
    EXPECT_EQ(GetPixel(section.Dc, 0, 0), RGB(4, 5, 6));
    EXPECT_EQ(GetPixel(section.Dc, 1, 0), RGB(0, 0, 0));

    RGBQUAD table[4] = {};
    // Four entries are requested, but the result counts only the two that exist.
    EXPECT_EQ(GetDIBColorTable(section.Dc, 0, 4, table), 2u);
    EXPECT_EQ(table[1].rgbRed, 4);
    const RGBQUAD replacement = Quad(RGB(90, 80, 70));
    // Only entry 1 is left from the start position, so the count of 5 is cut to one and a single
    // RGBQUAD is enough as the source. Pixel 0 then changes colour although its stored index stays
    // 1.
    EXPECT_EQ(SetDIBColorTable(section.Dc, 1, 5, &replacement), 1u);
    EXPECT_EQ(GetPixel(section.Dc, 0, 0), RGB(90, 80, 70));
    // Starting just past the last entry sets nothing, and the table does not grow.
    EXPECT_EQ(SetDIBColorTable(section.Dc, 2, 1, &replacement), 0u);

    DIBSECTION description{};
    ASSERT_EQ(GetObject(section.Bitmap, sizeof(description), &description), int(sizeof(DIBSECTION)));
    EXPECT_EQ(description.dsBmih.biClrUsed, 2u);
    EXPECT_EQ(description.dsBm.bmBits, bits);
    EXPECT_EQ(description.dsBmih.biHeight, -1);   // the rows are stored top-down
}

TEST(DibSections, DescribeTheirMasks) {
    BITMAPINFO info = DibInfo(3, 2, 16, {}, BI_BITFIELDS);
    SetMasks(info, 0xF800, 0x07E0, 0x001F);
    void* bits = nullptr;
    SelectedBitmap section(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    DIBSECTION description{};
    ASSERT_EQ(GetObject(section.Bitmap, sizeof(description), &description), int(sizeof(DIBSECTION)));
    EXPECT_EQ(description.dsBmih.biCompression, BI_BITFIELDS);
    EXPECT_EQ(description.dsBitfields[0], 0xF800u);
    EXPECT_EQ(description.dsBitfields[1], 0x07E0u);
    // Three 16-bit pixels take 6 bytes, padded to 8; two such rows give the 16 bytes of
    // biSizeImage.
    EXPECT_EQ(description.dsBm.bmWidthBytes, 8);
    EXPECT_EQ(description.dsBmih.biSizeImage, 16u);
    // Asked for only the leading part, a section describes itself as a plain bitmap.
    BITMAP plain{};
    EXPECT_EQ(GetObject(section.Bitmap, sizeof(plain), &plain), int(sizeof(BITMAP)));
    EXPECT_EQ(plain.bmBits, bits);
    // With no buffer GetObject returns the size needed, which for a section is that of the full
    // DIBSECTION.
    EXPECT_EQ(GetObject(section.Bitmap, 0, nullptr), int(sizeof(DIBSECTION)));
}

TEST(DibColorTables, NotForDeviceDependentBitmaps) {
    // A bitmap compatible with the screen has no colour table of its own, so the count is 0 and
    // not an error code.
    SelectedBitmap screen(CreateCompatibleBitmap(nullptr, 2, 2));
    RGBQUAD table[2] = {};
    EXPECT_EQ(GetDIBColorTable(screen.Dc, 0, 2, table), 0u);
}

// Asked to start from rows it cannot read, CreateDIBitmap makes nothing rather than a blank bitmap.
TEST(CreateDIBitmapInit, UnreadableRowsMakeNoBitmap) {
    // This header describes the bitmap to create and is usable; rowsInfo describes the source
    // rows, and its compression does not go with 24 bits. Only the second one can cause the
    // failure.
    BITMAPINFO header = DibInfo(4, 4, 24);
    BITMAPINFO rowsInfo = DibInfo(4, 4, 24, {}, BI_RLE8);
    std::vector<uint8_t> rows(64, 0);
    EXPECT_EQ(CreateDIBitmap(nullptr, &header.bmiHeader, CBM_INIT, rows.data(), &rowsInfo, DIB_RGB_COLORS), nullptr);
    // Without CBM_INIT no rows are read, so both the data and their description may be null. This
    // shows that the same header can make a bitmap.
    HBITMAP blank = CreateDIBitmap(nullptr, &header.bmiHeader, 0, nullptr, nullptr, DIB_RGB_COLORS);
    EXPECT_NE(blank, nullptr);
    // The handle was not given to a SelectedBitmap, so the test deletes it itself.
    DeleteObject(blank);
}

}  // namespace
