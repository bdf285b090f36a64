// Row intervals gathered from several shapes (the pieces of a wide stroke, the parts of a figure) and
// painted once as their union, so that a mix mode such as XOR touches every pixel of a figure once.
// Only rows of the clip box are kept: a shape outside it adds nothing.
#pragma once
#include "platform/gdi/raster/Geometry.h"
#include "platform/gdi/raster/Ink.h"
#include "platform/gdi/raster/Surface.h"
#include <algorithm>
#include <cstdint>
#include <vector>

namespace raster {

class SpanCollector {
public:
    explicit SpanCollector(const Box64& clip);

    const Box64& Clip() const { return clip_; }
    // Pixels x0 .. x1 - 1 of row y, clipped.
    void Add(int64_t y, int64_t x0, int64_t x1);
    bool Empty() const;
    // Marks every pixel of the clip box; later additions change nothing.
    void AddWholeClip();
    bool CoversClip() const { return coversClip_; }
    void Paint(Surface& surface, const Ink& ink);
    // Calls span(y, x0, x1) for the union's runs, row by row, without painting or clearing them.
    template <class Span>
    void ForEachSpan(Span&& span) {
        for (size_t i = 0; i < rows_.size(); ++i)
            MergeRow(rows_[i], [&](int32_t x0, int32_t x1) { span(clip_.Y0 + int64_t(i), x0, x1); });
    }

private:
    struct Interval { int32_t X0, X1; };
    // Sorts the row and calls run(x0, x1) for each run of the union.
    template <class Run>
    static void MergeRow(std::vector<Interval>& row, Run&& run) {
        if (row.empty()) return;
        std::sort(row.begin(), row.end(), [](const Interval& a, const Interval& b) { return a.X0 < b.X0; });
        Interval current = row.front();
        for (size_t k = 1; k < row.size(); ++k) {
            if (row[k].X0 <= current.X1) {
                current.X1 = std::max(current.X1, row[k].X1);
                continue;
            }
            run(current.X0, current.X1);
            current = row[k];
        }
        run(current.X0, current.X1);
    }
    Box64 clip_;
    std::vector<std::vector<Interval>> rows_;
    bool coversClip_ = false;
};

}  // namespace raster
