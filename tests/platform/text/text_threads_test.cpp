// Several threads drawing and measuring text at once get what one thread alone gets.
#include "TextFixture.h"
#include <thread>
#include <vector>

namespace texttest {
namespace {

// Checks that text drawn and measured on eight threads at once matches what one thread gets. Each
// Job pairs a font with a text, and Render draws it on a page of its own and returns the pixels
// and the extent, so no page is shared between threads. The first test runs the threads, joins
// them and only then renders the reference values; the second lets all threads draw through a Dc
// without a font.
struct Job {
    FontRequest Font;
    std::string Text;
};

std::vector<uint8_t> Render(const Job& job, SIZE* extent) {
    Page page(160, 160, White, job.Font);
    page.Dc.BkMode = OPAQUE;
    page.Dc.BkColor = Blue;
    *extent = page.Extent(job.Text);
    page.Draw(80, 80, job.Text);
    return page.Bitmap.Pixels;
}

TEST(TextThreads, EightThreadsDrawingAtOnceMatchOneThreadAlone) {
    // Each thread uses its own sizes and angles, so the shared cache grows while they run.
    std::vector<Job> jobs;
    // The settings change with i in different cycles: i = 5 gives height -25, Liberation Serif,
    // normal weight, italic and an escapement of 2250.
    for (int i = 0; i < 8; ++i)
        jobs.push_back({{.Height = -10 - 3 * i,
                         .Face = i % 2 ? "Liberation Serif" : "Arial",
                         .Weight = i % 3 ? FW_NORMAL : FW_BOLD,
                         .Italic = i % 4 == 1,
                         .Escapement = 450 * i},
                        "Thread " + std::to_string(i) + " draws \xC3\xA9\xE2\x82\xAC"});
    std::vector<std::vector<uint8_t>> expected(jobs.size());
    std::vector<SIZE> expectedExtent(jobs.size());

    // Sized before the threads start, so that no element moves while they store by index.
    std::vector<std::vector<uint8_t>> results(jobs.size());
    std::vector<SIZE> extents(jobs.size());
    std::vector<bool> stable(jobs.size(), true);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < jobs.size(); ++t)
        threads.emplace_back([&, t] {
            results[t] = Render(jobs[t], &extents[t]);
            for (int round = 0; round < 20; ++round) {
                SIZE again{};
                if (Render(jobs[t], &again) != results[t] || again.cx != extents[t].cx) stable[t] = false;
            }
        });
    for (std::thread& thread : threads) thread.join();

    for (size_t t = 0; t < jobs.size(); ++t) {
        // Rendered after the join and not before, since a reference taken first would have filled
        // the cache for the threads.
        expected[t] = Render(jobs[t], &expectedExtent[t]);
        EXPECT_TRUE(stable[t]) << t;
        EXPECT_EQ(results[t], expected[t]) << t;
        EXPECT_EQ(extents[t].cx, expectedExtent[t].cx) << t;
        EXPECT_EQ(extents[t].cy, expectedExtent[t].cy) << t;
    }
}

TEST(TextThreads, TheDefaultFontIsSharedSafely) {
    std::vector<std::thread> threads;
    std::vector<LONG> widths(8);
    for (size_t t = 0; t < widths.size(); ++t)
        threads.emplace_back([&, t] {
            Page page(100, 30);
            // Without a font of their own, the eight pages have to fall back on the same default.
            page.Dc.Font = nullptr;
            page.Draw(1, 1, "Shared");
            widths[t] = page.Extent("Shared").cx;
        });
    for (std::thread& thread : threads) thread.join();
    for (LONG width : widths) EXPECT_EQ(width, widths[0]);
    // Equal widths alone would also pass if all of them were zero.
    EXPECT_GT(widths[0], 0);
}

}  // namespace
}  // namespace texttest
