// NTSS, new three-step search (R. Li, B. Zeng and M. L. Liou, "A new
// three-step search algorithm for block motion estimation", IEEE Trans.
// CSVT 4(4), 1994, pp. 438-442), with its ties broken as the published
// comparison's code breaks them:
// - the outer grid, the centre and the 8 points of the TSS square at S (S
//   as in TSS, 4 for p = 7), and the inner grid, the centre and the 8 points
//   at distance 1, each pick their best apart: the first minimum in raster
//   order of their own 3 × 3 grid;
// - both bests the centre: stop at (0, 0) (17 points);
// - the inner best costs at most the outer best (the inner ring wins ties):
//   one halfway-stop step, the 3 × 3 square around the inner best, whose 3
//   (edge) or 5 (corner) new points are costed, the others reused; its
//   winner is the match (20 or 22 points);
// - otherwise TSS goes on around the outer best at S / 2 down to 1.
// For p = 1 or 2 (S = 1) the two grids are one.
#include "blocks/block_methods.h"

BlockMatch searchNewThreeStep(CandidateSearch& s)
{
    const int S = firstStepSize(s.range());
    const BlockMatch outer = s.step({0, 0}, squarePattern, S);
    const BlockMatch inner = s.step({0, 0}, squarePattern, 1); // the centre's cost reused
    if (outer.d == Displacement{0, 0} && inner.d == Displacement{0, 0}) return inner;
    if (inner.cost <= outer.cost) return s.step(inner.d, squarePattern, 1);
    BlockMatch best = outer;
    for (int step = S / 2; step >= 1; step /= 2)
        best = s.step(best.d, squarePattern, step);
    return best;
}
