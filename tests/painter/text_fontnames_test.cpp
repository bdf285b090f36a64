// FontNames: "Default" and the installed families, sorted, once each.
#include "TextScan.h"

namespace {

// Unpacks the returned array into plain strings. The EXPECT checks only record a failure and carry
// on, so a result of the wrong type yields an empty list.
std::vector<std::string> FontNamesOf(IPainter* p) {
    OleVariant result;
    EXPECT_EQ(p->Get_FontNames(&result), S_OK);
    std::vector<std::string> names;
    const VARIANT& v = result.Get();
    EXPECT_EQ(v.vt, VT_ARRAY | VT_VARIANT);
    // An explicit return is needed here, because parray holds an array pointer only when the type
    // has VT_ARRAY.
    if (v.vt != (VT_ARRAY | VT_VARIANT)) return names;
    EXPECT_EQ(SafeArrayGetDim(v.parray), 1u);
    LONG low = -1, high = -1;
    SafeArrayGetLBound(v.parray, 1, &low);
    SafeArrayGetUBound(v.parray, 1, &high);
    EXPECT_EQ(low, 0);
    // The upper bound is inclusive. An empty array has bounds 0 and -1, so the loop body is
    // skipped.
    for (LONG i = low; i <= high; ++i) {
        VARIANT element;
        VariantInit(&element);
        EXPECT_EQ(SafeArrayGetElement(v.parray, &i, &element), S_OK);
        EXPECT_EQ(element.vt, VT_BSTR);
        names.push_back(TextOf(element));
        // SafeArrayGetElement hands back a copy of the BSTR, which has to be freed after TextOf
        // has read it.
        VariantClear(&element);
    }
    return names;
}

// Changes ASCII letters only; bytes of multi-byte characters pass through unchanged.
std::string Folded(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

TEST(FontNames, ListsDefaultAndTheInstalledFamiliesSortedOnceEach) {
    PainterRef p;   // no image needed
    const std::vector<std::string> names = FontNamesOf(p.Get());
    ASSERT_GT(names.size(), 2u);
    for (const char* expected : {"Default", "Liberation Sans", "DejaVu Sans"})
        EXPECT_EQ(std::count(names.begin(), names.end(), expected), 1) << expected;
    // Neighbours are compared without case first, then by raw bytes: "Arial" and "arial" fold
    // alike, and 'A' (65) puts the first one ahead.
    for (size_t i = 1; i < names.size(); ++i) {
        const std::string a = Folded(names[i - 1]), b = Folded(names[i]);
        EXPECT_TRUE(a < b || (a == b && names[i - 1] < names[i])) << names[i - 1] << " / " << names[i];
        EXPECT_NE(names[i - 1], names[i]);
    }
}

TEST(FontNames, EveryObjectSeesTheSameList) {
    PainterRef first, second;
    // Only one of the two objects has an image, so the comparison also shows that the list does
    // not depend on one.
    ASSERT_EQ(second->CreateImage(10, 10), S_OK);
    EXPECT_EQ(FontNamesOf(first.Get()), FontNamesOf(second.Get()));
}

TEST(FontNames, ANullResultIsRefused) {
    PainterRef p;
    EXPECT_EQ(p->Get_FontNames(nullptr), E_POINTER);
}

}  // namespace
