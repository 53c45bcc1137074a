// The spatial predictors of EPZS and UMH: the integer vectors this pass found
// for the block's left (L), top (T) and top-right (TR) neighbours, those that
// exist, in that order, and their median.
#pragma once

#include "blocks/candidate_search.h"

struct SpatialPredictors {
    Displacement points[3];
    int count = 0;
    // Component-wise: of (L, T, TR) when all three exist, of (0, first,
    // second) when two do, the one when one does, (0, 0) when none.
    Displacement median;
};

// topLeftInLastColumn: UMH takes the top-left neighbour (TL) for TR when the
// block is in the last column, has a row above and is not in the first column.
SpatialPredictors spatialPredictors(const CandidateSearch& s, bool topLeftInLastColumn);

// The small diamond's four points in the order the predictive searches visit them.
inline constexpr Displacement unitDiamond[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};

// The points centre + scale * offset offered in the pattern's order, the
// centre held fixed; returns whether the best moved.
inline bool offerAround(CandidateSearch& s, BlockMatch& best, std::span<const Displacement> pattern, int scale = 1)
{
    const Displacement centre = best.d;
    for (const Displacement& o : pattern) s.offer({centre.dx + scale * o.dx, centre.dy + scale * o.dy}, best);
    return !(best.d == centre);
}
