// EPZS, enhanced predictive zonal search (A. M. Tourapis, "Enhanced
// predictive zonal search for single and multiple frame motion estimation",
// Proc. SPIE VCIP 2002, pp. 1069-1079), as FFmpeg's mestimate runs it.
// No early stop. The predictors, each costed when valid and the best kept
// over all of them (a later one wins only when strictly cheaper):
// - the median of this pass's left, top and top-right vectors
//   (spatial_predictors.h), then (0, 0), left, top, top-right (those that
//   exist);
// - from the previous pass of the run: the co-located vector C, the
//   accelerated A = C + (C - C2) with C2 the co-located vector two passes
//   back, the left, top, right and bottom neighbours' vectors (those that
//   exist). Passes not made count as zero vectors.
// Then the small diamond (-1, 0), (0, -1), (1, 0), (0, 1) around the best,
// repeated until the best does not move. As in FFmpeg, every candidate block
// lies within the whole blocks' part of the frame (CandidateArea::wholeBlocks).
#include "blocks/block_history.h"
#include "blocks/block_methods.h"
#include "blocks/spatial_predictors.h"

#include <cstdint>

BlockMatch searchPredictiveZonal(CandidateSearch& s)
{
    const BlockHistory& h = s.history();
    const int c = s.column(), r = s.row();
    const SpatialPredictors spatial = spatialPredictors(s, false);

    BlockMatch best{{0, 0}, noCandidateCost};
    s.offer(spatial.median, best);
    s.offer({0, 0}, best);
    for (int i = 0; i < spatial.count; ++i) s.offer(spatial.points[i], best);
    const Displacement co = h.at(1, c, r), co2 = h.at(2, c, r);
    s.offer(co, best);
    s.offer({2 * co.dx - co2.dx, 2 * co.dy - co2.dy}, best);
    if (c > 0) s.offer(h.at(1, c - 1, r), best);
    if (r > 0) s.offer(h.at(1, c, r - 1), best);
    if (c + 1 < h.columns()) s.offer(h.at(1, c + 1, r), best);
    if (r + 1 < h.rows()) s.offer(h.at(1, c, r + 1), best);

    while (offerAround(s, best, unitDiamond)) {
    }
    return best;
}
