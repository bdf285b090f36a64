/*
 * Checks which bitmap sizes may exist and what the creation functions return for the others. A
 * table first puts the limits, on each side and on the bytes of pixel data, to the size check
 * alone; a second table then sends refused sizes through four creation functions and compares the
 * null result and the thread's last error. The remaining tests look at bitmaps that are made: row
 * widths, screen format, initial colour and bit order. The screen depth and the last error outlive
 * a single call, so the tests set or restore them around the calls they examine.
 */
#include "GdiTestSupport.h"
#include "platform/kernel/LastError.h"

#include <gtest/gtest.h>

namespace {

struct SizeCase {
    const char* name;
    // 64 bits wide, like the products the check has to form without overflow.
    int64_t width, height;
    int bitsPerPixel;
    bool allowed;
};

class SizeLimits : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeLimits, BitmapSizeAllowed) {
    const SizeCase& row = GetParam();
    EXPECT_EQ(BitmapSizeAllowed(row.width, row.height, row.bitsPerPixel), row.allowed);
}

// The monochrome 30000 x 30000 passes because its rows take 3752 bytes, about 113 million in all,
// while 24 bits would need 2.7 billion. ProductOver32Bits needs about 17 billion bytes; reduced to
// a signed 32-bit number that is -524284, which a plain comparison with the limit would let
// through.
INSTANTIATE_TEST_SUITE_P(
    Table, SizeLimits,
    ::testing::Values(SizeCase{"OneByOne", 1, 1, 24, true}, SizeCase{"Empty", 0, 0, 24, true},
                      SizeCase{"WidestSide", 65535, 1, 24, true}, SizeCase{"TooWide", 65536, 1, 1, false},
                      SizeCase{"TooHigh", 1, 65536, 1, false}, SizeCase{"NegativeWidth", -1, 10, 24, false},
                      SizeCase{"NegativeHeight", 10, -1, 24, false},
                      // 16384 x 4096 x 4 bytes is exactly 256 MiB; one more row is over.
                      SizeCase{"ExactlyTheLimit", 16384, 4096, 32, true},
                      SizeCase{"OneRowOver", 16384, 4097, 32, false},
                      SizeCase{"Huge24Bit", 30000, 30000, 24, false},
                      SizeCase{"HugeButMonochrome", 30000, 30000, 1, true},
                      SizeCase{"ProductOver32Bits", 65535, 65535, 32, false},
                      SizeCase{"UnknownDepth", 10, 10, 12, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct CreationCase {
    const char* name;
    int width, height;
    DWORD error;
};

class RefusedCreation : public ::testing::TestWithParam<CreationCase> {};

// Every way of making a bitmap refuses the same sizes, with the thread's last error telling why. The
// 30000 x 30000 case would need 2.5 GB: refusing it must not touch memory.
TEST_P(RefusedCreation, EveryCreatorGivesNullAndTheError) {
    const CreationCase& row = GetParam();
    HDC screen = GetDC(nullptr);
    // Cleared before each call, so an error left by the previous function can't satisfy the next
    // check.
    SetLastError(0);
    EXPECT_EQ(CreateCompatibleBitmap(screen, row.width, row.height), nullptr);
    EXPECT_EQ(GetLastError(), row.error);

    SetLastError(0);
    EXPECT_EQ(CreateBitmap(row.width, row.height, 1, 24, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), row.error);

    const BITMAPINFO info = DibInfo(row.width, row.height, 24);
    // Starts as a non-null value, so the check below shows that a refused call clears the pointer.
    void* bits = reinterpret_cast<void*>(1);
    SetLastError(0);
    EXPECT_EQ(CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    // For the negative width only the null results are asserted for this function, not the error
    // code.
    if (row.width > 0 && row.height > 0) {
        EXPECT_EQ(GetLastError(), row.error);
    }

    SetLastError(0);
    // With the flags at 0 no initial pixels are asked for, so null bits are acceptable and the
    // size alone decides.
    EXPECT_EQ(CreateDIBitmap(screen, &info.bmiHeader, 0, nullptr, nullptr, DIB_RGB_COLORS), nullptr);
    EXPECT_EQ(GetLastError(), row.error);
    ReleaseDC(nullptr, screen);
}

// TooWide would need less than 200 KB, so the limit on the side refuses it; TooMuchPixelData has
// allowed sides and fails on its 2.7 billion bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedCreation,
    ::testing::Values(CreationCase{"TooWide", 65536, 1, ERROR_NOT_ENOUGH_MEMORY},
                      CreationCase{"TooMuchPixelData", 30000, 30000, ERROR_NOT_ENOUGH_MEMORY},
                      CreationCase{"NegativeWidth", -5, 5, ERROR_INVALID_PARAMETER}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BitmapCreation, LargestSideIsMade) {
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 65535, 1);
    ASSERT_NE(bitmap, nullptr);
    BITMAP description{};
    ASSERT_EQ(GetObject(bitmap, sizeof(description), &description), int(sizeof(BITMAP)));
    EXPECT_EQ(description.bmWidth, 65535);
    // A row has 196605 bytes of pixels and is rounded up to a multiple of 4, which adds 3.
    EXPECT_EQ(description.bmWidthBytes, 65535 * 3 + 3);
    EXPECT_TRUE(DeleteObject(bitmap));
}

// A device-dependent bitmap has the screen's format and starts black.
TEST(BitmapCreation, CompatibleBitmapIsScreenFormatAndBlack) {
    SelectedBitmap canvas(CreateCompatibleBitmap(nullptr, 5, 3));
    BITMAP description{};
    ASSERT_EQ(GetObject(canvas.Bitmap, sizeof(description), &description), int(sizeof(BITMAP)));
    EXPECT_EQ(description.bmBitsPixel, 24);
    EXPECT_EQ(description.bmPlanes, 1);
    // Five pixels take 15 bytes, padded to 16.
    EXPECT_EQ(description.bmWidthBytes, 16);
    // A device-dependent bitmap gives no address for its pixels.
    EXPECT_EQ(description.bmBits, nullptr);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(GetPixel(canvas.Dc, x, y), RGB(0, 0, 0));
}

TEST(BitmapCreation, ScreenDepthForTestingChangesCompatibleBitmaps) {
    SetScreenBitsPerPixelForTesting(8);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 4, 4);
    HDC screen = GetDC(nullptr);
    const int depth = GetDeviceCaps(screen, BITSPIXEL);
    const int rasterCaps = GetDeviceCaps(screen, RASTERCAPS);
    const int paletteSize = GetDeviceCaps(screen, SIZEPALETTE);
    // Restored before the first assertion, so a failing ASSERT can't leave 8 bits behind for other
    // tests. The bitmap keeps the depth it was made with.
    SetScreenBitsPerPixelForTesting(24);
    ReleaseDC(nullptr, screen);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->BitsPerPixel, 8);
    EXPECT_EQ(bitmap->ColorTable.size(), 256u);
    EXPECT_EQ(depth, 8);
    // The masked value is compared, because the device may report other capabilities too.
    EXPECT_EQ(rasterCaps & RC_PALETTE, RC_PALETTE);
    EXPECT_EQ(paletteSize, 256);
    DeleteObject(bitmap);
}

// CreateBitmap takes rows padded to 16 bits, as the mask builders hand them over.
TEST(BitmapCreation, MonochromeFromWordAlignedRows) {
    // The highest bit is the leftmost pixel, so 101 reads white, black, white. Rows padded to 4
    // bytes instead would take the second row from the wrong place.
    const uint8_t rows[] = {0b10100000, 0x00, 0b01000000, 0x00};   // 3 x 2, each row 2 bytes
    SelectedBitmap mask(CreateBitmap(3, 2, 1, 1, rows));
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    const COLORREF expected[2][3] = {{white, black, white}, {black, white, black}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(GetPixel(mask.Dc, x, y), expected[y][x]) << x << "," << y;
}

TEST(BitmapCreation, MorePlanesRefused) {
    SetLastError(0);
    EXPECT_EQ(CreateBitmap(4, 4, 2, 1, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
