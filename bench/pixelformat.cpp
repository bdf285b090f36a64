// Pixel-format conversion through GetDIBits, beside a plain copy of the same number of output bytes
// (what a conversion cannot beat). The class library's PixelFormat changes ride on these loops.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int Width = 4000, Height = 3000;

BITMAPINFO Header(int bitsPerPixel) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = Width;
    info.bmiHeader.biHeight = -Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = WORD(bitsPerPixel);
    return info;
}

// A bitmap of the given depth with varied content (a 256-colour table for 8 bits).
HBITMAP MakeSource(int bitsPerPixel) {
    BITMAPINFO info = Header(bitsPerPixel);
    if (bitsPerPixel == 8) {
        info.bmiHeader.biClrUsed = 256;
        for (int i = 0; i < 256; ++i)
            info.bmiColors[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i * 7), 0};
    }
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* bytes = static_cast<uint8_t*>(bits);
    const size_t size = GdiBitmap::StrideFor(Width, bitsPerPixel) * Height;
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(i * 2654435761u >> 13);
    return bitmap;
}

void Convert(benchmark::State& state, int fromBits, int toBits) {
    HBITMAP source = MakeSource(fromBits);
    HDC dc = CreateCompatibleDC(nullptr);
    const size_t outSize = GdiBitmap::StrideFor(Width, toBits) * Height;
    for (auto _ : state) {
        std::unique_ptr<uint8_t[]> out(new uint8_t[outSize]);
        BITMAPINFO info = Header(toBits);
        benchmark::DoNotOptimize(GetDIBits(dc, source, 0, Height, out.get(), &info, DIB_RGB_COLORS));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(outSize));
    DeleteDC(dc);
    DeleteObject(source);
}

// The peer: copying the destination's bytes into a fresh buffer.
void CopyBytes(benchmark::State& state, int toBits) {
    const size_t outSize = GdiBitmap::StrideFor(Width, toBits) * Height;
    std::vector<uint8_t> input(outSize, 0x5A);
    for (auto _ : state) {
        std::unique_ptr<uint8_t[]> out(new uint8_t[outSize]);
        std::memcpy(out.get(), input.data(), outSize);
        benchmark::DoNotOptimize(out.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(outSize));
}

BENCHMARK_CAPTURE(Convert, From24To32, 24, 32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CopyBytes, Of32, 32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, From32To24, 32, 24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, From8To24, 8, 24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CopyBytes, Of24, 24)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
