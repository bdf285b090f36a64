/*
 * Exercises the SAFEARRAY functions on their own and through variants that hold arrays. Arrays of
 * many shapes are filled and read back through their indices, and sizes that cannot be represented
 * are refused at creation. Further tests cover locking, resizing and copying, where the point is
 * who owns the texts, variants and objects stored as elements. Putting an element stores a copy or
 * a counted reference and getting one hands the caller its own, so both sides release what they
 * hold. Several checks on ownership rely on a sanitizer build to notice a leak or a double free.
 */
#include "VariantTestSupport.h"
#include "platform/ole/SafeArray.h"
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

constexpr LONG LongMax = std::numeric_limits<LONG>::max();
constexpr LONG LongMin = std::numeric_limits<LONG>::min();

struct TArray {
    SAFEARRAY* Array;
    explicit TArray(SAFEARRAY* array) : Array(array) {}
    // A copy would destroy the same array twice.
    TArray(const TArray&) = delete;
    // The status is checked because a locked array refuses destruction; a test that left a lock
    // behind would fail here.
    ~TArray() { EXPECT_EQ(SafeArrayDestroy(Array), S_OK); }
};

struct TBoundsCase {
    const char* Name;
    std::vector<SAFEARRAYBOUND> Bounds;
};

class SafeArrayBounds : public testing::TestWithParam<TBoundsCase> {};

// Every element is reachable through its indices, stored once, and reported bounds match.
TEST_P(SafeArrayBounds, IndexEveryElement) {
    const auto& bounds = GetParam().Bounds;
    // The running dimension numbers of the query calls below start at 1, while the bounds vector
    // is indexed from 0, hence the d - 1.
    TArray array(SafeArrayCreate(VT_I4, UINT(bounds.size()), bounds.data()));
    ASSERT_NE(array.Array, nullptr);
    ASSERT_EQ(SafeArrayGetDim(array.Array), bounds.size());
    for (UINT d = 1; d <= bounds.size(); ++d) {
        LONG low = 0, high = 0;
        ASSERT_EQ(SafeArrayGetLBound(array.Array, d, &low), S_OK);
        ASSERT_EQ(SafeArrayGetUBound(array.Array, d, &high), S_OK);
        EXPECT_EQ(low, bounds[d - 1].lLbound);
        // Computed in 64 bits, since a lower bound near the top of the range plus the count can
        // pass LongMax before the 1 is taken off.
        EXPECT_EQ(int64_t(high), int64_t(bounds[d - 1].lLbound) + bounds[d - 1].cElements - 1);
    }
    // Walk all index combinations, writing a running number, then read them back.
    std::vector<LONG> indices(bounds.size());
    uint64_t total = 1;
    for (const auto& b : bounds) total *= b.cElements;
    // Turns a running number into indices by treating it as digits with one base per dimension,
    // the first dimension being the lowest digit. With bounds {3, -1} and {2, 10}, n = 3 gives 3 %
    // 3 = 0 and so index -1, then 3 / 3 = 1 and so index 11.
    auto indexOf = [&](uint64_t n) {
        for (size_t d = 0; d < bounds.size(); ++d) {
            indices[d] = LONG(bounds[d].lLbound + int64_t(n % bounds[d].cElements));
            n /= bounds[d].cElements;
        }
    };
    for (uint64_t n = 0; n < total; ++n) {
        indexOf(n);
        // The value differs for each n, so two index combinations that shared storage would show
        // up in the second loop, after all writes are done.
        const int32_t value = int32_t(n * 7 + 1);
        ASSERT_EQ(SafeArrayPutElement(array.Array, indices.data(), &value), S_OK);
    }
    for (uint64_t n = 0; n < total; ++n) {
        indexOf(n);
        int32_t value = 0;
        ASSERT_EQ(SafeArrayGetElement(array.Array, indices.data(), &value), S_OK);
        EXPECT_EQ(value, int32_t(n * 7 + 1));
    }
    // Dimension 1 varies fastest in storage.
    if (total > 1 && bounds[0].cElements > 1) {
        void* first = nullptr;
        void* second = nullptr;
        indexOf(0);
        SafeArrayPtrOfIndex(array.Array, indices.data(), &first);
        indexOf(1);
        SafeArrayPtrOfIndex(array.Array, indices.data(), &second);
        EXPECT_EQ(static_cast<char*>(second) - static_cast<char*>(first), 4);
    }
    // Just outside each bound of each dimension is refused.
    for (size_t d = 0; d < bounds.size(); ++d) {
        // Puts the other dimensions back to valid indices, so the refusal can come from dimension
        // d alone.
        indexOf(0);
        const int64_t outside[] = {int64_t(bounds[d].lLbound) - 1, int64_t(bounds[d].lLbound) + bounds[d].cElements};
        for (const int64_t index : outside) {
            // A neighbour outside the range of LONG cannot be passed at all. For ten elements from
            // LongMax - 9 the index above is LongMax + 1 and is skipped, while the one below is
            // still tried.
            if (index < LongMin || index > LongMax) continue;
            indices[d] = LONG(index);
            int32_t value = 0;
            EXPECT_EQ(SafeArrayGetElement(array.Array, indices.data(), &value), DISP_E_BADINDEX);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SafeArrayBounds,
    testing::Values(TBoundsCase{"Vector", {{5, 0}}}, TBoundsCase{"OneBased", {{3, 1}}},
                    TBoundsCase{"NegativeLower", {{4, -2}}},
                    TBoundsCase{"TwoDimensions", {{2, 0}, {3, 0}}},
                    TBoundsCase{"TwoDimensionsOddBounds", {{3, -1}, {2, 10}}},
                    TBoundsCase{"ThreeDimensions", {{2, 5}, {3, -7}, {4, 1}}},
                    TBoundsCase{"FiveDimensions", {{2, 0}, {1, 3}, {2, -1}, {3, 0}, {2, 100}}},
                    TBoundsCase{"NearTopOfRange", {{10, LongMax - 9}}},
                    TBoundsCase{"AtBottomOfRange", {{10, LongMin}}},
                    TBoundsCase{"BothEnds", {{2, LongMin}, {2, LongMax - 1}}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The upper bound is lower + count - 1 and must fit in a LONG: LongMax with 2 elements gives
// LongMax + 1, and LongMin with none gives LongMin - 1. Other cases have valid bounds but too many
// bytes. Counts of 0x80000000 and 2 need 4294967296 bytes, and 0x10000001 doubles need 2147483656.
// The three counts of 0xFFFFFFFF multiply to nearly 2 to the power 96, so an unchecked 64-bit
// product would wrap.
TEST(SafeArrayCreate, RefusesSizesThatOverflowOrExceedTheLimit) {
    struct {
        const char* Name;
        VARTYPE Type;
        std::vector<SAFEARRAYBOUND> Bounds;
    } const cases[] = {
        {"UpperBoundPastLong", VT_I4, {{2, LongMax}}},
        {"UpperBoundWrapsFarPast", VT_UI1, {{0xFFFFFFFFu, 1}}},
        {"EmptyAtBottomHasNoUpperBound", VT_I4, {{0, LongMin}}},
        {"BytesAtLimit", VT_UI1, {{0x80000000u, 0}, {2, 0}}},
        {"ProductOverflows64Bits", VT_VARIANT, {{0xFFFFFFFFu, -0x7FFFFFFF}, {0xFFFFFFFFu, -0x7FFFFFFF}, {0xFFFFFFFFu, -0x7FFFFFFF}}},
        {"ElementsTimesSize", VT_R8, {{0x10000001u, 0}}},
        {"NotAnElementType", VT_EMPTY, {{1, 0}}},
        {"NoDimensions", VT_I4, {}},
    };
    for (const auto& c : cases) {
        SAFEARRAY* array = SafeArrayCreate(c.Type, UINT(c.Bounds.size()), c.Bounds.empty() ? nullptr : c.Bounds.data());
        EXPECT_EQ(array, nullptr) << c.Name;
        // Frees an array that was created against expectation, so one failing case does not also
        // leak.
        SafeArrayDestroy(array);
    }
}

TEST(SafeArrayCreate, EmptyDimensionsAreAllowed) {
    TArray array(SafeArrayCreateVector(VT_BSTR, 0, 0));
    ASSERT_NE(array.Array, nullptr);
    LONG high = 0;
    EXPECT_EQ(SafeArrayGetUBound(array.Array, 1, &high), S_OK);
    // An empty dimension ends one below its lower bound: 0 + 0 - 1 = -1.
    EXPECT_EQ(high, -1);
    const LONG index = 0;
    BSTR out = nullptr;
    EXPECT_EQ(SafeArrayGetElement(array.Array, &index, &out), DISP_E_BADINDEX);
    // A zero count in one dimension makes the other dimensions' size irrelevant.
    const SAFEARRAYBOUND huge[] = {{0, 0}, {0xFFFFFFFFu, -0x7FFFFFFF}};
    TArray empty(SafeArrayCreate(VT_VARIANT, 2, huge));
    EXPECT_NE(empty.Array, nullptr);
}

TEST(SafeArrayQueries, RejectBadDimensionsAndNulls) {
    TArray array(SafeArrayCreateVector(VT_I2, 0, 3));
    LONG bound = 0;
    VARTYPE vt = VT_EMPTY;
    EXPECT_EQ(SafeArrayGetUBound(array.Array, 0, &bound), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetLBound(array.Array, 2, &bound), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetUBound(nullptr, 1, &bound), E_INVALIDARG);
    EXPECT_EQ(SafeArrayGetVartype(array.Array, &vt), S_OK);
    EXPECT_EQ(vt, VT_I2);
    EXPECT_EQ(SafeArrayGetElemsize(array.Array), 2u);
    EXPECT_EQ(SafeArrayGetDim(nullptr), 0u);
}

TEST(SafeArrayLocks, LockedArraysAreNeitherDestroyedNorResized) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, 4);
    void* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(array, &data), S_OK);
    EXPECT_EQ(data, array->pvData);
    // A refused destroy leaves the array intact, so it can still be unlocked and destroyed
    // properly at the end of the test.
    EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
    const SAFEARRAYBOUND bigger{8, 0};
    EXPECT_EQ(SafeArrayRedim(array, &bigger), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);
    // Unaccessing the data already gave back the single lock, so there is none left to release.
    EXPECT_EQ(SafeArrayUnlock(array), E_UNEXPECTED);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

// The last dimension varies slowest in storage, so resizing it cuts or extends the tail and leaves
// other elements in place. Element {1, 1} sits at position 1 + 1 * 2 = 3 with two or three columns
// alike.
TEST(SafeArrayRedim, KeepsTheElementsThatStayInTheLastDimension) {
    const SAFEARRAYBOUND bounds[] = {{2, 0}, {3, 0}};
    TArray array(SafeArrayCreate(VT_BSTR, 2, bounds));
    for (LONG j = 0; j < 3; ++j) {
        for (LONG i = 0; i < 2; ++i) {
            const LONG indices[] = {i, j};
            OleString text(std::to_string(i) + "," + std::to_string(j));
            // A BSTR is passed as the pointer itself, not as the address of a variable holding it;
            // the array stores a copy, since text is released on each pass.
            ASSERT_EQ(SafeArrayPutElement(array.Array, indices, text.Get()), S_OK);
        }
    }
    const SAFEARRAYBOUND shorter{2, 0};
    ASSERT_EQ(SafeArrayRedim(array.Array, &shorter), S_OK);
    LONG high = 0;
    SafeArrayGetUBound(array.Array, 2, &high);
    EXPECT_EQ(high, 1);
    const LONG kept[] = {1, 1};
    BSTR out = nullptr;
    ASSERT_EQ(SafeArrayGetElement(array.Array, kept, &out), S_OK);
    OleString owned(out);
    EXPECT_EQ(owned.Ansi(), "1,1");
    const SAFEARRAYBOUND longer{4, 0};
    ASSERT_EQ(SafeArrayRedim(array.Array, &longer), S_OK);
    const LONG added[] = {0, 3};
    ASSERT_EQ(SafeArrayGetElement(array.Array, added, &out), S_OK);
    // Elements added by growing start as null texts, including in the column that the earlier
    // shrink had removed.
    EXPECT_EQ(out, nullptr);
    const SAFEARRAYBOUND tooLarge{0xFFFFFFFFu, -0x7FFFFFFF};
    EXPECT_NE(SafeArrayRedim(array.Array, &tooLarge), S_OK);
    SafeArrayGetUBound(array.Array, 2, &high);
    EXPECT_EQ(high, 3) << "a refused change leaves the array as it was";
}

// Copies of arrays of texts and of variants (nested arrays included) are deep, and clearing frees
// everything: the sanitizer build reports any leak or double free here.
TEST(SafeArrayCopy, DeepCopiesTextsAndVariants) {
    SAFEARRAY* inner = SafeArrayCreateVector(VT_BSTR, 1, 2);
    for (LONG i = 1; i <= 2; ++i) {
        OleString text("inner" + std::to_string(i));
        SafeArrayPutElement(inner, &i, text.Get());
    }
    SAFEARRAY* outer = SafeArrayCreateVector(VT_VARIANT, 0, 3);
    {
        OleVariant first = Text("text");
        OleVariant second = I4(5);
        VARIANT third = MakeVariant(VARTYPE(VT_ARRAY | VT_BSTR));
        third.parray = inner;
        // Hands the inner array to a variant that clears it at the end of this block. The outer
        // array has to hold its own copy by then, or the reads further down would touch freed
        // memory.
        OleVariant ownedThird = Owned(third);
        const LONG i0 = 0, i1 = 1, i2 = 2;
        ASSERT_EQ(SafeArrayPutElement(outer, &i0, &first.Get()), S_OK);
        ASSERT_EQ(SafeArrayPutElement(outer, &i1, &second.Get()), S_OK);
        ASSERT_EQ(SafeArrayPutElement(outer, &i2, &ownedThird.Get()), S_OK);
        // Replacing an element frees the one it replaces.
        ASSERT_EQ(SafeArrayPutElement(outer, &i0, &first.Get()), S_OK);
    }
    VARIANT holder = MakeVariant(VARTYPE(VT_ARRAY | VT_VARIANT));
    holder.parray = outer;
    OleVariant original = Owned(holder);
    OleVariant copy(original);
    ASSERT_NE(copy.Get().parray, original.Get().parray);
    const LONG i2 = 2;
    OleVariant nested;
    ASSERT_EQ(SafeArrayGetElement(copy.Get().parray, &i2, &nested), S_OK);
    ASSERT_EQ(nested.Get().vt, VT_ARRAY | VT_BSTR);
    EXPECT_NE(nested.Get().parray, inner);
    const LONG i1 = 1;
    BSTR text = nullptr;
    ASSERT_EQ(SafeArrayGetElement(nested.Get().parray, &i1, &text), S_OK);
    OleString ownedText(text);
    EXPECT_EQ(ownedText.Ansi(), "inner1");
    // The copy outlives the original.
    VariantClear(&original);
    const LONG i0 = 0;
    OleVariant first;
    ASSERT_EQ(SafeArrayGetElement(copy.Get().parray, &i0, &first), S_OK);
    EXPECT_EQ(AnsiFromBstr(first.Get().bstrVal), "text");
    OleVariant assigned;
    assigned = copy;
    OleVariant moved(std::move(assigned));
    // Moving takes the value and leaves the source empty, so the array is cleared once, by the new
    // holder.
    EXPECT_EQ(assigned.Get().vt, VT_EMPTY);
    EXPECT_EQ(moved.Get().vt, VT_ARRAY | VT_VARIANT);
}

// A counted object stands in for the objects scripts pass, to see that arrays hold references.
class TCounted final : public IUnknown {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++Count; }
    // The object lives on the test's stack, so reaching zero must not delete it. The starting
    // count of 1 stands for the test itself.
    ULONG Release() override { return --Count; }
    ULONG Count = 1;
};

TEST(SafeArrayCopy, ObjectElementsAreReferenced) {
    TCounted object;
    SAFEARRAY* array = SafeArrayCreateVector(VT_UNKNOWN, 0, 1);
    const LONG i0 = 0;
    IUnknown* pointer = &object;
    // Like a BSTR, an interface pointer is passed directly. The array adds its own reference, and
    // copying the array adds one more for the copy.
    ASSERT_EQ(SafeArrayPutElement(array, &i0, pointer), S_OK);
    EXPECT_EQ(object.Count, 2u);
    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(array, &copy), S_OK);
    EXPECT_EQ(object.Count, 3u);
    SafeArrayDestroy(copy);
    SafeArrayDestroy(array);
    EXPECT_EQ(object.Count, 1u);
    VARIANT value = MakeVariant(VT_UNKNOWN);
    value.punkVal = &object;
    // Clearing the variant releases a reference, so one is taken for it by hand: the count goes to
    // 2, copying makes it 3, and the two clears bring it back to 1.
    object.AddRef();
    VARIANT other;
    // VariantCopy clears its destination first, so that must hold a valid variant beforehand.
    VariantInit(&other);
    VariantCopy(&other, &value);
    EXPECT_EQ(object.Count, 3u);
    VariantClear(&other);
    VariantClear(&value);
    EXPECT_EQ(object.Count, 1u);
}

}  // namespace
