// HEXBS, hexagon-based search (C. Zhu, X. Lin and L.-P. Chau, "Hexagon-based
// search pattern for fast block motion estimation", IEEE Trans. CSVT 12(5),
// 2002, pp. 349-355).
// The large hexagon (the centre, (±2, 0), (±1, ±2)) is repeated around its
// winner until the centre wins; each move makes 3 of its points new, the
// others reuse their costs. Then the 4 points at distance 1 ((0, ±1),
// (±1, 0), the paper's shrunk pattern) give the match.
#include "blocks/block_methods.h"

namespace {

constexpr Displacement largeHexagon[] = {{-1, -2}, {1, -2}, {-2, 0}, {0, 0}, {2, 0}, {-1, 2}, {1, 2}};

} // namespace

BlockMatch searchHexagon(CandidateSearch& s)
{
    const BlockMatch best = walkUntilCentreWins(s, {{0, 0}, s.cost({0, 0})}, largeHexagon);
    return s.step(best.d, smallDiamondPattern);
}
