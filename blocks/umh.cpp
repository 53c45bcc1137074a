// UMH, UMHexagonS, the uneven multi-hexagon search of the H.264 reference
// encoder (Z. Chen, P. Zhou and Y. He, "Fast integer pel and fractional pel
// motion estimation for JVT", JVT-F017, 2002), as FFmpeg's mestimate runs
// it. No early stop; the best is kept over every point visited (a later one
// wins only when strictly cheaper). As in FFmpeg, every candidate block lies
// within the whole blocks' part of the frame (CandidateArea::wholeBlocks), and
// the square of step 3 is clipped to that window.
// 1. Predictors: the median of this pass's left, top and top-right vectors
//    (top-left instead of top-right in the last column;
//    spatial_predictors.h), then (0, 0), left, top, top-right/top-left.
// 2. Cross around the best so far, held fixed: for d = 1, 3, 5, ... <= p,
//    (-d, 0), (d, 0) and, while d <= floor(p / 2), (0, -d), (0, d).
// 3. Square: the rows best y - 2 to best y + 2, top first, each from column
//    best x - 2 to best x + 2, clipped to the window. The last row and
//    column are fixed by the best as the square begins, each row's first
//    column by the best as that row begins (so a better point found in one
//    row shifts where the next starts, as in FFmpeg).
// 4. Multi-hexagon around the best, held fixed: for d = 1 ... floor(p / 4),
//    the points of the 16-point hexagon times d, without its first point
//    (-4, -2), which FFmpeg leaves out.
// 5. The hexagon (-2, 0), (-1, -2), (-1, 2), (1, -2), (1, 2), (2, 0) around
//    the best until it does not move; then once the small diamond.
#include "blocks/block_methods.h"
#include "blocks/spatial_predictors.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr Displacement multiHexagon[] = {{-4, -1}, {-4, 0}, {-4, 1}, {-4, 2}, {4, -2}, {4, -1}, {4, 0}, {4, 1},
                                         {4, 2},   {-2, 3}, {0, 4},  {2, 3},  {-2, -3}, {0, -4}, {2, -3}};
constexpr Displacement hexagon[] = {{-2, 0}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}, {2, 0}};

} // namespace

BlockMatch searchMultiHexagon(CandidateSearch& s)
{
    const SpatialPredictors spatial = spatialPredictors(s, true);
    BlockMatch best{{0, 0}, noCandidateCost};
    s.offer(spatial.median, best);
    s.offer({0, 0}, best);
    for (int i = 0; i < spatial.count; ++i) s.offer(spatial.points[i], best);

    const int p = s.range();
    const Displacement cross = best.d;
    for (int d = 1; d <= p; d += 2) {
        s.offer({cross.dx - d, cross.dy}, best);
        s.offer({cross.dx + d, cross.dy}, best);
        if (d <= p / 2) {
            s.offer({cross.dx, cross.dy - d}, best);
            s.offer({cross.dx, cross.dy + d}, best);
        }
    }

    const int right = std::min(best.d.dx + 2, s.maxDx()), bottom = std::min(best.d.dy + 2, s.maxDy());
    for (int y = std::max(s.minDy(), best.d.dy - 2); y <= bottom; ++y)
        for (int x = std::max(s.minDx(), best.d.dx - 2); x <= right; ++x) s.offer({x, y}, best);

    const Displacement centre = best.d;
    for (int d = 1; d <= p / 4; ++d)
        for (const Displacement& o : multiHexagon) s.offer({centre.dx + d * o.dx, centre.dy + d * o.dy}, best);

    while (offerAround(s, best, hexagon)) {
    }
    offerAround(s, best, unitDiamond);
    return best;
}
