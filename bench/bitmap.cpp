// The bitmap's pixel-format changes on a 4000 x 3000 image, beside a copy of the destination's bytes
// into a fresh buffer (what any conversion into new memory costs at least), and the resident memory a
// canvas of that size adds.
#include "platform/vcl/Graphics.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

constexpr int32_t Width = 4000, Height = 3000;

size_t RowBytes(int bitsPerPixel) { return size_t((int64_t(Width) * bitsPerPixel + 31) / 32) * 4; }

// A bitmap of the format with varied content in every row.
std::unique_ptr<TBitmap> MakeBitmap(TPixelFormat format) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(Width, Height);
    for (int32_t y = 0; y < Height; ++y) {
        uint8_t* row = bitmap->ScanLine(y);
        for (size_t i = 0; i < RowBytes(24); ++i) row[i] = uint8_t((i + size_t(y) * 7) * 2654435761u >> 13);
    }
    bitmap->SetPixelFormat(format);
    return bitmap;
}

// Copies bytes into newly allocated memory, page faults included, as a conversion's target is new.
void CopyIntoFreshBuffer(const std::vector<uint8_t>& source) {
    std::unique_ptr<uint8_t[]> target(new uint8_t[source.size()]);
    std::memcpy(target.get(), source.data(), source.size());
    benchmark::DoNotOptimize(target.get());
    benchmark::ClobberMemory();
}

void OursPf24ToPf32AndBack(benchmark::State& state) {
    auto bitmap = MakeBitmap(pf24bit);
    for (auto _ : state) {
        bitmap->SetPixelFormat(pf32bit);
        bitmap->SetPixelFormat(pf24bit);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t((RowBytes(32) + RowBytes(24)) * Height));
}
BENCHMARK(OursPf24ToPf32AndBack)->Unit(benchmark::kMillisecond);

void MemcpyPf32AndPf24Bytes(benchmark::State& state) {
    const std::vector<uint8_t> wide(RowBytes(32) * Height, 1), narrow(RowBytes(24) * Height, 2);
    for (auto _ : state) {
        CopyIntoFreshBuffer(wide);
        CopyIntoFreshBuffer(narrow);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(wide.size() + narrow.size()));
}
BENCHMARK(MemcpyPf32AndPf24Bytes)->Unit(benchmark::kMillisecond);

void OursPf8ToPf24(benchmark::State& state) {
    auto bitmap = MakeBitmap(pf8bit);
    for (auto _ : state) {
        bitmap->SetPixelFormat(pf24bit);
        state.PauseTiming();
        bitmap->SetPixelFormat(pf8bit);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(RowBytes(24) * Height));
}
BENCHMARK(OursPf8ToPf24)->Unit(benchmark::kMillisecond);

void MemcpyPf24Bytes(benchmark::State& state) {
    const std::vector<uint8_t> bytes(RowBytes(24) * Height, 3);
    for (auto _ : state) CopyIntoFreshBuffer(bytes);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(MemcpyPf24Bytes)->Unit(benchmark::kMillisecond);

int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * int64_t(sysconf(_SC_PAGESIZE));
}

// Reports the resident memory a new canvas adds, against the bytes of its rows.
void CanvasResidentMemory(benchmark::State& state) {
    int64_t added = 0;
    for (auto _ : state) {
        const int64_t before = ResidentBytes();
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetSize(Width, Height);
        bitmap->Canvas().LineTo(Width - 1, Height - 1);
        added = ResidentBytes() - before;
        benchmark::DoNotOptimize(bitmap.get());
    }
    state.counters["resident_MB"] = double(added) / 1e6;
    state.counters["rows_MB"] = double(RowBytes(24) * Height) / 1e6;
}
BENCHMARK(CanvasResidentMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
