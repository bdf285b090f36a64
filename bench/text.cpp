// Text drawing and measuring beside libgd's FreeType text: the same 40-character string, the same
// face file (Liberation Sans), 12 points at 96 pixels per inch, without antialiasing.
#include "platform/gdi/GdiObjects.h"   // handles convert to HGDIOBJ where the objects are complete
#include <benchmark/benchmark.h>
#include <gd.h>
#include <cstring>

namespace {

constexpr const char* FaceFile = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
constexpr const char* Text = "The quick brown fox jumps over a lazy do";   // 40 characters
constexpr double PointSize = 12;
constexpr int Width = 400, Height = 60;

// A memory DC with the bitmap and font it draws with. The page owns all three and is used only as
// a local, since a copy would delete the same handles twice.
struct OurPage {
    HDC Dc = CreateCompatibleDC(nullptr);
    HBITMAP Bitmap = CreateCompatibleBitmap(GetDC(nullptr), Width, Height);
    HFONT Font = nullptr;
    OurPage() {
        LOGFONT description{};
        // 12 points at 96 pixels per inch are 12 * 96 / 72 = 16 pixels. The minus sign asks for a
        // character height of 16; a positive value would mean the whole cell, including internal
        // leading.
        description.lfHeight = -MulDiv(int(PointSize), 96, 72);
        description.lfWeight = FW_NORMAL;
        std::strcpy(description.lfFaceName, "Liberation Sans");
        Font = CreateFontIndirect(&description);
        // A new memory DC holds a 1 x 1 bitmap, so without this nearly all of the text would be
        // clipped away.
        SelectObject(Dc, Bitmap);
        SelectObject(Dc, Font);
        SetBkMode(Dc, TRANSPARENT);
        SetTextColor(Dc, RGB(0, 0, 0));
    }
    ~OurPage() {
        // The DC goes first, because GDI does not delete a bitmap that is still selected into one.
        DeleteDC(Dc);
        DeleteObject(Bitmap);
        DeleteObject(Font);
    }
};

void OursDrawText(benchmark::State& state) {
    OurPage page;
    const int length = int(std::strlen(Text));
    // Tried once before timing, so that a failing call is reported instead of being measured as a
    // fast one. After SkipWithError the loop body does not run.
    if (!TextOut(page.Dc, 4, 10, Text, length)) state.SkipWithError("TextOut failed");
    for (auto _ : state) benchmark::DoNotOptimize(TextOut(page.Dc, 4, 10, Text, length));
}

void LibgdDrawText(benchmark::State& state) {
    // Sets up gd's font cache ahead of the loop, which would otherwise happen within the first
    // timed call.
    gdFontCacheSetup();
    gdImagePtr image = gdImageCreateTrueColor(Width, Height);
    const int black = gdImageColorAllocate(image, 0, 0, 0);
    int box[8];
    // The y of 30 passed to gd is the text's baseline, while TextOut's 10 is its top edge under
    // the default alignment.
    for (auto _ : state)
        // A negative colour index turns antialiasing off.
        benchmark::DoNotOptimize(gdImageStringFT(image, box, -black, const_cast<char*>(FaceFile), PointSize,
                                                 0.0, 4, 30, const_cast<char*>(Text)));
    gdImageDestroy(image);
}

void OursMeasureText(benchmark::State& state) {
    OurPage page;
    const int length = int(std::strlen(Text));
    SIZE size{};
    // The width is checked as well, since a call that succeeds with an empty extent would not have
    // measured the string.
    if (!GetTextExtentPoint32(page.Dc, Text, length, &size) || size.cx <= 0) state.SkipWithError("no extent");
    for (auto _ : state) benchmark::DoNotOptimize(GetTextExtentPoint32(page.Dc, Text, length, &size));
}

void LibgdMeasureText(benchmark::State& state) {
    gdFontCacheSetup();
    // Receives the x and y of the four corners of the text's box, so it needs all eight elements.
    int box[8];
    for (auto _ : state)
        // A null image asks for the bounding box only.
        benchmark::DoNotOptimize(gdImageStringFT(nullptr, box, 0, const_cast<char*>(FaceFile), PointSize, 0.0,
                                                 0, 0, const_cast<char*>(Text)));
}

BENCHMARK(OursDrawText);
BENCHMARK(LibgdDrawText);
BENCHMARK(OursMeasureText);
BENCHMARK(LibgdMeasureText);

}  // namespace

BENCHMARK_MAIN();
