// The part of a request for `count` entries from `start` that lies inside a table of `size` entries.
#pragma once
#include "platform/ole/Com.h"
#include <algorithm>
#include <cstddef>

inline UINT EntriesInRange(size_t size, UINT start, UINT count) {
    return start < size ? UINT(std::min<size_t>(count, size - start)) : 0;
}
