/*
 * Keeps one list of intervals per clip row, in arrival order and possibly overlapping. Sorting and
 * merging wait until the rows are painted or visited, so adding stays cheap.
 */
#include "platform/gdi/raster/SpanCollector.h"
#include <algorithm>

namespace raster {

SpanCollector::SpanCollector(const Box64& clip) : clip_(clip) {
    if (!clip_.Empty()) rows_.resize(size_t(clip_.Y1 - clip_.Y0));
}

void SpanCollector::AddWholeClip() {
    if (coversClip_ || clip_.Empty()) return;
    coversClip_ = true;
    // One full-width interval replaces whatever each row had gathered.
    for (auto& row : rows_) row.assign(1, {int32_t(clip_.X0), int32_t(clip_.X1)});
}

void SpanCollector::Add(int64_t y, int64_t x0, int64_t x1) {
    if (coversClip_ || y < clip_.Y0 || y >= clip_.Y1) return;
    x0 = std::max(x0, clip_.X0);
    x1 = std::min(x1, clip_.X1);
    if (x0 >= x1) return;
    // Narrowed only after clipping, so far-off 64-bit ends are cut to the clip box first.
    rows_[size_t(y - clip_.Y0)].push_back({int32_t(x0), int32_t(x1)});
}

bool SpanCollector::Empty() const {
    return std::all_of(rows_.begin(), rows_.end(), [](const auto& row) { return row.empty(); });
}

void SpanCollector::Paint(Surface& surface, const Ink& ink) {
    for (size_t i = 0; i < rows_.size(); ++i) {
        const int64_t y = clip_.Y0 + int64_t(i);
        MergeRow(rows_[i], [&](int32_t x0, int32_t x1) { surface.PaintSpan(y, x0, x1, ink); });
        rows_[i].clear();
    }
}

}  // namespace raster
