// Persistent objects and the list of pointers.
#include "platform/vcl/Classes.h"

#include <cstddef>
#include <utility>

void TPersistent::Assign(const TPersistent* Source) {
    if (Source == nullptr)
        throw EConvertError(Format("Cannot assign a %s to a %s.", "nil", ClassName().c_str()));
    Source->AssignTo(*this);
}

void TPersistent::AssignTo(TPersistent& Dest) const {
    throw EConvertError(
        Format("Cannot assign a %s to a %s.", ClassName().c_str(), Dest.ClassName().c_str()));
}

void TList::CheckIndex(int32_t Index) const {
    if (Index < 0 || Index >= Count()) throw EListError(Format("List index out of bounds (%d)", Index));
}

int32_t TList::Add(void* Item) {
    FItems.push_back(Item);
    return Count() - 1;
}

// An index equal to Count is allowed and appends; other indexes must name an existing item.
void TList::Insert(int32_t Index, void* Item) {
    if (Index != Count()) CheckIndex(Index);
    FItems.insert(FItems.begin() + Index, Item);
}

void TList::Delete(int32_t Index) {
    CheckIndex(Index);
    FItems.erase(FItems.begin() + Index);
}

// Only the first match goes; later duplicates of the pointer stay in the list.
int32_t TList::Remove(void* Item) {
    const int32_t index = IndexOf(Item);
    if (index >= 0) Delete(index);
    return index;
}

int32_t TList::IndexOf(void* Item) const {
    for (int32_t i = 0; i < Count(); ++i)
        if (FItems[size_t(i)] == Item) return i;
    return -1;
}

void TList::Exchange(int32_t Index1, int32_t Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FItems[size_t(Index1)], FItems[size_t(Index2)]);
}

// NewIndex is the item's place in the finished list: moving 0 to 2 in A B C D first leaves B C D,
// then gives B C A D. Both indexes are checked before the erase, so a bad one leaves the list
// unchanged.
void TList::Move(int32_t CurIndex, int32_t NewIndex) {
    if (CurIndex == NewIndex) return;
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    void* item = FItems[size_t(CurIndex)];
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, item);
}

void TList::Clear() { FItems.clear(); }

void* TList::First() const { return Get(0); }

// On an empty list this asks for index -1, so CheckIndex throws, as it does for First with index
// 0.
void* TList::Last() const { return Get(Count() - 1); }

void* TList::Get(int32_t Index) const {
    CheckIndex(Index);
    return FItems[size_t(Index)];
}

void TList::Put(int32_t Index, void* Item) {
    CheckIndex(Index);
    FItems[size_t(Index)] = Item;
}

// Shrinking drops the pointers at the end without freeing what they point to.
void TList::SetCount(int32_t NewCount) {
    if (NewCount < 0) throw EListError(Format("List count out of bounds (%d)", NewCount));
    FItems.resize(size_t(NewCount), nullptr);
}

namespace {

// Hoare partitioning around the middle item. Every scan is bounded by the range, so a comparison that
// contradicts itself can only give a wrong order, never a step outside the list. The smaller side is
// sorted by recursion and the larger one by the loop, which keeps the depth logarithmic.
void QuickSort(std::vector<void*>& items, std::ptrdiff_t left, std::ptrdiff_t right, const TListSortCompare& compare) {
    while (left < right) {
        // The pivot is held as a pointer value, so the swaps below cannot change it.
        void* pivot = items[size_t(left + (right - left) / 2)];
        std::ptrdiff_t i = left;
        std::ptrdiff_t j = right;
        while (i <= j) {
            while (i < right && compare(items[size_t(i)], pivot) < 0) ++i;
            while (j > left && compare(items[size_t(j)], pivot) > 0) --j;
            // For the values 3 1 2 the pivot is 1: i stops at 3 and j at 1, the swap gives 1 3 2,
            // and i = 1, j = 0 end the pass. Equal items are swapped too, so the sort is not
            // stable.
            if (i <= j) {
                std::swap(items[size_t(i)], items[size_t(j)]);
                ++i;
                --j;
            }
        }
        if (j - left < right - i) {
            QuickSort(items, left, j, compare);
            // The smaller side is done, and the loop goes on with the rest of the range.
            left = i;
        } else {
            QuickSort(items, i, right, compare);
            right = j;
        }
    }
}

}  // namespace

void TList::Sort(const TListSortCompare& Compare) {
    if (Count() > 1) QuickSort(FItems, 0, std::ptrdiff_t(FItems.size()) - 1, Compare);
}
