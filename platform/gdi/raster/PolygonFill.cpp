/*
 * Sweeps a polygon row by row and reports the runs of pixels inside it. Edges are sorted by their
 * upper row, join an active list as the sweep reaches them and leave it at their lower end. The
 * active edges' crossings, ordered by column, then bound the runs.
 */
#include "platform/gdi/raster/PolygonFill.h"
#include <algorithm>
#include <vector>

namespace raster {
namespace {

struct Edge {
    int64_t Y0, Y1;       // rows Y0 .. Y1 - 1
    int64_t X0, Y0Exact;  // upper end
    int64_t Dx, Dy;       // Dy > 0
    int Direction;        // +1 downwards in the point order, -1 upwards
};

// The first pixel column at or right of where the edge crosses row y.
int64_t CrossingAt(const Edge& e, int64_t y) {
    // Division truncates towards zero, which already rounds a negative quotient up, so only
    // positive ones need the increment. With Dy = 2, one row down, Dx = 5 gives 2.5 and column +3,
    // while Dx = -5 gives -2.5 and column -2.
    const __int128 numerator = __int128(y - e.Y0Exact) * e.Dx;
    __int128 quotient = numerator / e.Dy;
    if (numerator % e.Dy != 0 && numerator > 0) ++quotient;
    return e.X0 + int64_t(quotient);
}

struct Crossing {
    int64_t X;
    int Direction;
};

}  // namespace

void ScanPolygon(std::span<const Point64> points, FillRule rule, const Box64& clip,
                 const std::function<void(int64_t, int64_t, int64_t)>& span) {
    if (points.size() < 3 || clip.Empty()) return;
    std::vector<Edge> edges;
    int64_t top = INT64_MAX, bottom = INT64_MIN;
    for (size_t i = 0; i < points.size(); ++i) {
        const Point64 a = points[i], b = points[(i + 1) % points.size()];
        // A horizontal edge has no single crossing and would make Dy zero.
        if (a.Y == b.Y) continue;
        const Point64 upper = a.Y < b.Y ? a : b, lower = a.Y < b.Y ? b : a;
        if (lower.Y <= clip.Y0 || upper.Y >= clip.Y1) continue;
        edges.push_back({upper.Y, lower.Y, upper.X, upper.Y, lower.X - upper.X, lower.Y - upper.Y,
                         a.Y < b.Y ? 1 : -1});
        top = std::min(top, upper.Y);
        bottom = std::max(bottom, lower.Y);
    }
    if (edges.empty()) return;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.Y0 < b.Y0; });
    const int64_t firstRow = std::max(top, clip.Y0), endRow = std::min(bottom, clip.Y1);
    std::vector<const Edge*> active;
    std::vector<Crossing> crossings;
    size_t next = 0;
    for (int64_t y = firstRow; y < endRow; ++y) {
        while (next < edges.size() && edges[next].Y0 <= y) active.push_back(&edges[next++]);
        // Dropping an edge on its lower row makes a vertex between two descending edges count
        // once, not twice.
        std::erase_if(active, [y](const Edge* e) { return e->Y1 <= y; });
        crossings.clear();
        for (const Edge* e : active) crossings.push_back({CrossingAt(*e, y), e->Direction});
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.X < b.X; });
        int winding = 0;
        // Each crossing decides the interval up to the next one, so the last opens nothing. Under
        // Winding, neighbouring inside intervals come out as separate spans that touch but never
        // overlap.
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += rule == FillRule::EvenOdd ? 1 : crossings[i].Direction;
            const bool inside = rule == FillRule::EvenOdd ? (winding & 1) != 0 : winding != 0;
            if (!inside) continue;
            const int64_t x0 = std::max(crossings[i].X, clip.X0);
            const int64_t x1 = std::min(crossings[i + 1].X, clip.X1);
            if (x0 < x1) span(y, x0, x1);
        }
    }
}

}  // namespace raster
