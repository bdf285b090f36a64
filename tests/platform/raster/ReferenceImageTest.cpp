// Every scene under expected/ drawn by the engine must give the image that the reference renderer drew
// for it, pixel for pixel, or within the difference the scene itself records ("# tolerance N": figures
// whose exact pixels are not yet identical; the count may only go down).
#include "SceneRunner.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

namespace {

namespace fs = std::filesystem;

fs::path ExpectedDir() { return fs::path(VT_SOURCE_DIR) / "tests/platform/raster/expected"; }

std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(ExpectedDir()))
        if (entry.path().extension() == ".scene") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

size_t ToleranceOf(const std::string& scene) {
    std::smatch match;
    static const std::regex pattern("# tolerance ([0-9]+)");
    return std::regex_search(scene, match, pattern) ? std::stoul(match[1]) : 0;
}

class ReferenceImage : public testing::TestWithParam<std::string> {};

TEST_P(ReferenceImage, MatchesTheReferenceRenderer) {
    const std::string name = GetParam();
    const std::string scene = rastertest::ReadFile((ExpectedDir() / (name + ".scene")).string());
    const auto expected = rastertest::ParseTextImage(rastertest::ReadFile((ExpectedDir() / (name + ".txt")).string()));
    const auto canvas = rastertest::RunScene(scene);
    const auto actual = rastertest::Capture(*canvas);
    if (const char* dump = std::getenv("VT_RASTER_DUMP"))
        std::ofstream(fs::path(dump) / (name + ".txt")) << rastertest::FormatTextImage(actual);
    ASSERT_EQ(actual.Width, expected.Width);
    ASSERT_EQ(actual.Height, expected.Height);
    size_t differing = 0;
    std::string firstDifferences;
    for (int y = 0; y < actual.Height; ++y)
        for (int x = 0; x < actual.Width; ++x) {
            const size_t i = size_t(y) * size_t(actual.Width) + size_t(x);
            if (actual.Pixels[i] == expected.Pixels[i]) continue;
            if (++differing <= 8) {
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, " (%d,%d) %06X want %06X", x, y, actual.Pixels[i], expected.Pixels[i]);
                firstDifferences += buffer;
            }
        }
    EXPECT_LE(differing, ToleranceOf(scene)) << name << ":" << firstDifferences;
}

INSTANTIATE_TEST_SUITE_P(Scenes, ReferenceImage, testing::ValuesIn(SceneNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
