// ARPS, adaptive rood pattern search (Y. Nie and K.-K. Ma, "Adaptive rood
// pattern search for fast block-matching motion estimation", IEEE Trans.
// Image Processing 11(12), 2002, pp. 1442-1449).
// The predicted vector (px, py) is that of the block to the left in the same
// row. Step 1 compares the rood of arm a = max(|px|, |py|) (the centre and
// (±a, 0), (0, ±a)) and the predicted point itself, in raster order; a point
// named twice (the predicted point on the rood, or a = 0) is one point. A
// row's first block has no left neighbour: arm 2 and no predicted point.
// Then the unit small diamond is repeated around the winner until its
// centre wins. The paper's zero-motion prejudgement is a later variant and
// is not used.
#include "blocks/block_methods.h"

#include <algorithm>
#include <cstdlib>

BlockMatch searchRood(CandidateSearch& s)
{
    Displacement points[6];
    int n = 0;
    int arm = 2;
    if (const auto left = s.leftVector()) {
        arm = std::max(std::abs(left->dx), std::abs(left->dy));
        points[n++] = *left;
    }
    for (const Displacement d : {Displacement{0, -arm}, {-arm, 0}, {0, 0}, {arm, 0}, {0, arm}})
        points[n++] = d;
    sortRaster(points, n); // a point named twice stays one point (CandidateSearch::step)

    return walkUntilCentreWins(s, s.bestOf({points, size_t(n)}), smallDiamondPattern);
}
