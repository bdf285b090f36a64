// The installed families as EnumFontFamilies reports them.
#include "TextFixture.h"
#include <vector>

namespace texttest {
namespace {

// Gathers the family names that the enumeration hands to a callback and checks their order, their
// uniqueness and how the enumeration ends. A test passes the address of its Collected as the
// integer argument, and Collect casts it back, so the object must outlive the call. The names come
// from the fonts installed on the machine, so the tests look for a few known families and
// otherwise check relations between names.
struct Collected {
    std::vector<std::string> Names;
    // With the default the size stays below the limit and Collect keeps returning 1.
    size_t StopAfter = SIZE_MAX;
};

int Collect(const LOGFONT* font, const TEXTMETRIC*, DWORD, intptr_t data) {
    auto* collected = reinterpret_cast<Collected*>(data);
    collected->Names.emplace_back(font->lfFaceName);
    // The name is stored before the comparison, so the limit includes the name that stops the run:
    // with 2, the first call returns 1 and the second 0.
    return collected->Names.size() < collected->StopAfter ? 1 : 0;
}

std::string Folded(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return name;
}

TEST(FontList, ListsTheScalableFamiliesOnceEachInCaseInsensitiveOrder) {
    Collected all;
    EnumFontFamilies(nullptr, nullptr, Collect, reinterpret_cast<intptr_t>(&all));
    ASSERT_FALSE(all.Names.empty());
    for (const char* expected : {"Liberation Sans", "Liberation Serif", "Liberation Mono", "DejaVu Sans"})
        EXPECT_NE(std::find(all.Names.begin(), all.Names.end(), expected), all.Names.end()) << expected;
    // "DejaVu Sans Condensed" is a second family name of DejaVu files: only first names are listed.
    EXPECT_EQ(std::find(all.Names.begin(), all.Names.end(), "DejaVu Sans Condensed"), all.Names.end());
    for (size_t i = 1; i < all.Names.size(); ++i) {
        const std::string a = Folded(all.Names[i - 1]), b = Folded(all.Names[i]);
        // Two equal names fail both halves, so this catches duplicates too. Names that differ only
        // in case must follow byte order.
        EXPECT_TRUE(a < b || (a == b && all.Names[i - 1] < all.Names[i]))
            << all.Names[i - 1] << " / " << all.Names[i];
    }
    Collected again;
    EnumFontFamilies(nullptr, nullptr, Collect, reinterpret_cast<intptr_t>(&again));
    EXPECT_EQ(again.Names, all.Names);
}

TEST(FontList, AZeroFromTheCallbackStopsTheEnumeration) {
    Collected some;
    some.StopAfter = 2;
    // The result is the callback's last return value, here the 0 that stopped it.
    EXPECT_EQ(EnumFontFamilies(nullptr, nullptr, Collect, reinterpret_cast<intptr_t>(&some)), 0);
    EXPECT_EQ(some.Names.size(), 2u);
}

TEST(FontList, AFamilyNameSelectsThatFamily) {
    Collected one;
    EnumFontFamilies(nullptr, "liberation sans", Collect, reinterpret_cast<intptr_t>(&one));
    // The request is in lower case, but the reported name keeps the family's own spelling.
    EXPECT_EQ(one.Names, std::vector<std::string>{"Liberation Sans"});
    Collected none;
    EnumFontFamilies(nullptr, "No Such Family", Collect, reinterpret_cast<intptr_t>(&none));
    EXPECT_TRUE(none.Names.empty());
    EXPECT_EQ(EnumFontFamilies(nullptr, nullptr, nullptr, 0), 0);
}

}  // namespace
}  // namespace texttest
