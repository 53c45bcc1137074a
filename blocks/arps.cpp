// ARPS, adaptive rood pattern search (Y. Nie and K.-K. Ma, "Adaptive rood
// pattern search for fast block-matching motion estimation", IEEE Trans.
// Image Processing 11(12), 2002, pp. 1442-1449), in the order the published
// comparison's code visits its points.
// The predicted vector (px, py) is that of the block to the left in the same
// row. Step 1 compares the rood of arm a = max(|px|, |py|): (0, -a), (-a, 0),
// the centre, (a, 0), (0, a), then the predicted point itself; the first
// minimum in that order wins, and a point named twice (the predicted point
// on the rood, or a = 0) is one point. A row's first block has no left
// neighbour: arm 2 and no predicted point.
// Then the unit small diamond (0, -1), (-1, 0), centre, (1, 0), (0, 1) is
// repeated around the winner until its centre wins, the first minimum in
// that order. As in the published code, a diamond point costed before for
// this block (on the rood or in an earlier diamond) is skipped, not
// compared again: it costs at least the centre, so it could only have won
// a tie, and it never does. A point outside the frame or the range is never
// a candidate, in either step, where the published code may reuse a cost
// left over from an earlier step or block for it. The paper's zero-motion
// prejudgement is a later variant and is not used.
#include "blocks/block_methods.h"

#include <algorithm>
#include <cstdlib>

namespace {

// One small diamond around centre: its best, the centre itself when no new
// point beats it.
BlockMatch diamondStep(CandidateSearch& s, const BlockMatch& centre)
{
    BlockMatch best;
    bool found = false;
    for (const Displacement& o : smallDiamondPattern) {
        const Displacement d{centre.d.dx + o.dx, centre.d.dy + o.dy};
        const bool isCentre = d == centre.d;
        if (!isCentre && (!s.valid(d) || s.costed(d))) continue;
        const double c = isCentre ? centre.cost : s.cost(d);
        if (!found || s.beats(d, c, best)) best = {d, c};
        found = true;
    }
    return best;
}

} // namespace

BlockMatch searchRood(CandidateSearch& s)
{
    Displacement points[6];
    int n = 0;
    int arm = 2;
    const std::optional<Displacement> left = s.leftVector();
    if (left) arm = std::max(std::abs(left->dx), std::abs(left->dy));
    for (const Displacement d : {Displacement{0, -arm}, {-arm, 0}, {0, 0}, {arm, 0}, {0, arm}})
        points[n++] = d;
    if (left) points[n++] = *left; // a point named twice stays one point (CandidateSearch::step)

    BlockMatch best = s.bestOf({points, size_t(n)});
    for (;;) {
        const BlockMatch next = diamondStep(s, best);
        if (next.d == best.d) return best;
        best = next;
    }
}
