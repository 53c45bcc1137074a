// SES, simple and efficient search (J. Lu and M. L. Liou, "A simple and
// efficient search algorithm for block-matching motion estimation", IEEE
// Trans. CSVT 7(2), 1997, pp. 429-433).
// Steps at S, S / 2, .., 1 (S as in TSS, 4 for p = 7), each around the best
// so far in two phases:
// - phase 1 costs A = the centre, B = centre + (S, 0) (right) and
//   C = centre + (0, S) (below; y grows downwards);
// - the quadrant rule picks the side of each axis: right when
//   SAD(A) >= SAD(B), else left; below when SAD(A) >= SAD(C), else above.
//   A candidate that is not valid counts as worse than A.
// - phase 2 costs the points of the TSS square at S that lie in that
//   quadrant and are not yet costed: below-right: (S, S); above-right:
//   (0, -S), (S, -S); below-left: (-S, 0), (-S, S); above-left: (0, -S),
//   (-S, 0), (-S, -S).
// The step's winner is the least cost among A, B, C and the phase-2 points,
// the first in raster order among equals. Interpretation: the paper's
// quadrant of both B and C adds the one point between them, the others add
// 2 or 3 points, so a step costs 4 to 6 points.
#include "blocks/block_methods.h"

#include <algorithm>

namespace {

struct Quadrant {
    bool right, below;
    // A (0, 0), B (1, 0), C (0, 1) and the quadrant's points, in raster order.
    std::span<const Displacement> pattern;
};

constexpr Displacement belowRight[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
constexpr Displacement aboveRight[] = {{0, -1}, {1, -1}, {0, 0}, {1, 0}, {0, 1}};
constexpr Displacement belowLeft[] = {{-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}};
constexpr Displacement aboveLeft[] = {{-1, -1}, {0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}};
constexpr Quadrant quadrants[] = {
    {true, true, belowRight},
    {true, false, aboveRight},
    {false, true, belowLeft},
    {false, false, aboveLeft},
};

BlockMatch sesStep(CandidateSearch& s, Displacement a, int S)
{
    const double costA = s.cost(a);
    auto notWorse = [&](Displacement d) { return s.valid(d) && costA >= s.cost(d); };
    const bool right = notWorse({a.dx + S, a.dy});
    const bool below = notWorse({a.dx, a.dy + S});
    const Quadrant& q = *std::find_if(std::begin(quadrants), std::end(quadrants),
                                      [&](const Quadrant& q) { return q.right == right && q.below == below; });
    // A, B and C come from their costs of phase 1.
    return s.step(a, q.pattern, S);
}

} // namespace

BlockMatch searchSimpleEfficient(CandidateSearch& s)
{
    BlockMatch best{{0, 0}, s.cost({0, 0})};
    for (int step = firstStepSize(s.range()); step >= 1; step /= 2)
        best = sesStep(s, best.d, step);
    return best;
}
