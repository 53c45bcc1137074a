// DS, diamond search (S. Zhu and K.-K. Ma, "A new diamond search algorithm
// for fast block-matching motion estimation", IEEE Trans. Image Processing
// 9(2), 2000, pp. 287-290).
// The large diamond (the centre, (±2, 0), (0, ±2), (±1, ±1)) is repeated
// around its winner until the centre wins: after a vertex move (to (±2, 0)
// or (0, ±2)) 5 of its points are new, after a face move (to (±1, ±1)) 3;
// the others reuse their costs. Then the small diamond's 4 points at
// distance 1 give the match.
#include "blocks/block_methods.h"

namespace {

constexpr Displacement largeDiamond[] = {{0, -2}, {-1, -1}, {1, -1}, {-2, 0}, {0, 0},
                                         {2, 0},  {-1, 1},  {1, 1},  {0, 2}};

} // namespace

BlockMatch searchDiamond(CandidateSearch& s)
{
    const BlockMatch best = walkUntilCentreWins(s, {{0, 0}, s.cost({0, 0})}, largeDiamond);
    return s.step(best.d, smallDiamondPattern);
}
