#include "blocks/spatial_predictors.h"

#include "blocks/block_history.h"

#include <algorithm>

namespace {

int median3(int a, int b, int c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

Displacement median3(Displacement a, Displacement b, Displacement c)
{
    return {median3(a.dx, b.dx, c.dx), median3(a.dy, b.dy, c.dy)};
}

} // namespace

SpatialPredictors spatialPredictors(const CandidateSearch& s, bool topLeftInLastColumn)
{
    const BlockHistory& h = s.history();
    const int c = s.column(), r = s.row();
    SpatialPredictors p;
    if (c > 0) p.points[p.count++] = h.at(0, c - 1, r);
    if (r > 0) {
        p.points[p.count++] = h.at(0, c, r - 1);
        if (c + 1 < h.columns())
            p.points[p.count++] = h.at(0, c + 1, r - 1);
        else if (topLeftInLastColumn && c > 0)
            p.points[p.count++] = h.at(0, c - 1, r - 1);
    }
    switch (p.count) {
    case 3: p.median = median3(p.points[0], p.points[1], p.points[2]); break;
    case 2: p.median = median3({0, 0}, p.points[0], p.points[1]); break;
    case 1: p.median = p.points[0]; break;
    default: break;
    }
    return p;
}
