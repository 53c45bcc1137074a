// TDLS, two-dimensional logarithmic search (J. R. Jain and A. K. Jain,
// "Displacement measurement and its application in interframe image coding",
// IEEE Trans. Communications 29(12), 1981, pp. 1799-1808), as FFmpeg's
// mestimate runs it: the centre, and no further search when it matches
// exactly (SAD 0); then, from step = floor((p + 1) / 2), the four points
// (-step, 0), (0, -step), (step, 0), (0, step) around the best, compared in
// that order after it; the step halves when the best did not move, until it
// is 0. As in FFmpeg, a candidate block lies within the whole blocks' part of
// the frame (CandidateArea::wholeBlocks), not in a partial last column or row.
#include "blocks/block_methods.h"
#include "blocks/spatial_predictors.h"

BlockMatch searchLogarithmic(CandidateSearch& s)
{
    BlockMatch best{{0, 0}, s.cost({0, 0})};
    if (best.cost == 0) return best;
    for (int step = (s.range() + 1) / 2; step > 0;)
        if (!offerAround(s, best, unitDiamond, step)) step /= 2;
    return best;
}
