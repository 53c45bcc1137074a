// NTSS, new three-step search (R. Li, B. Zeng and M. L. Liou, "A new
// three-step search algorithm for block motion estimation", IEEE Trans.
// CSVT 4(4), 1994, pp. 438-442).
// Step 1 compares 17 points in raster order: the centre, the 8 of the TSS
// square at S (S as in TSS, 4 for p = 7) and the 8 at distance 1.
// - The centre wins: stop (17 points).
// - A distance-1 point wins: one halfway-stop step, the 3 × 3 square around
//   it, whose 3 (edge winner) or 5 (corner winner) new points are costed, the
//   others reused; its winner is the match (20 or 22 points).
// - A point of the S square wins: TSS continues around it at S / 2 down to 1.
// For p = 1 or 2 (S = 1) the two rings coincide and a winner is a distance-1
// point.
#include "blocks/block_methods.h"

#include <algorithm>
#include <cstdlib>

BlockMatch searchNewThreeStep(CandidateSearch& s)
{
    const int S = firstStepSize(s.range());
    // Raster order: row -S, row -1, row 0 (with ±S around the inner three), row 1, row S.
    const Displacement first[] = {{-S, -S}, {0, -S}, {S, -S}, {-1, -1}, {0, -1}, {1, -1},
                                  {-S, 0},  {-1, 0}, {0, 0},  {1, 0},   {S, 0},  {-1, 1},
                                  {0, 1},   {1, 1},  {-S, S}, {0, S},   {S, S}};
    BlockMatch best = s.bestOf(first); // for S = 1 the points named twice are one point each
    const int reach = std::max(std::abs(best.d.dx), std::abs(best.d.dy));
    if (reach == 0) return best;
    if (reach == 1) return s.step(best.d, squarePattern, 1);
    for (int step = S / 2; step >= 1; step /= 2)
        best = s.step(best.d, squarePattern, step);
    return best;
}
