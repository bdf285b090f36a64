// A large canvas holds its pixels once.
#include "platform/vcl/Graphics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

// The sanitizers keep shadow memory and quarantine beside every allocation, so resident memory says
// nothing about the bitmap there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ResidentMemoryIsMeaningful = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool ResidentMemoryIsMeaningful = false;
#else
constexpr bool ResidentMemoryIsMeaningful = true;
#endif
#else
constexpr bool ResidentMemoryIsMeaningful = true;
#endif

int64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * int64_t(sysconf(_SC_PAGESIZE));
}

TEST(BitmapMemory, ACanvasOf4000By3000AddsAtMost37MB) {
    if (!ResidentMemoryIsMeaningful) GTEST_SKIP() << "resident memory is not measurable under the sanitizers";
    const int64_t before = ResidentBytes();
    TBitmap bitmap;
    bitmap.SetSize(4000, 3000);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clRed);
    canvas.FillRect(canvas.ClipRect());
    canvas.LineTo(3999, 2999);
    EXPECT_EQ(canvas.Pixels(3999, 0), clRed);
    const int64_t added = ResidentBytes() - before;
    EXPECT_LE(added, int64_t(37) * 1000 * 1000) << "added " << added << " bytes";
}

}  // namespace
