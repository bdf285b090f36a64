/*
 * Starts the cache with 4096 zeroed slots, which match no lookup.
 */
#include "platform/gdi/NearestColor.h"

NearestIndexCache::NearestIndexCache(const RGBQUAD* table, size_t count)
    : Table(table), Count(count), Slots(size_t(1) << SlotBits, 0) {}
