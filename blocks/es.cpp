// ES, exhaustive search: every valid candidate of the (2p + 1)² window is a
// search point, and the match is the one of least SAD, the first in raster
// order among equals (the reference every fast search is measured against);
// with centre ties, the nearest (0, 0) among equals, then the first of those.
//
// Exact shortcut: the zero displacement and the vector of the block to the
// left are costed first, to give a tight bound, then the window is scanned
// in raster order with SADs that stop as soon as their partial sum proves
// the candidate cannot win (above the best, or equal to it and ranked after
// it). The winner is always summed in full, so vectors and costs
// are those of the plain loop; the points are the method's own count, every
// valid candidate once. With a rate term the SAD's bound is what the
// candidate's rate leaves (winningDistortionLimit) and J decides.
#include "blocks/block_methods.h"

#include <array>

namespace {

struct Incumbent {
    BlockMatch match;
    int order; // rank among candidates of equal cost: lower wins
};

// Distance to the centre under centre ties (0 otherwise), then the raster
// position in the window.
int tieOrder(const CandidateSearch& s, Displacement d) { return s.tieRank(d) * 65536 + d.dy * 256 + d.dx; }

} // namespace

BlockMatch searchExhaustive(CandidateSearch& s)
{
    Incumbent best{{{0, 0}, double(s.sad({0, 0}, noSadLimit)) + s.rate({0, 0})}, tieOrder(s, {0, 0})};
    const std::optional<Displacement> left = s.leftVector();
    const bool tryLeft = left && !(*left == Displacement{0, 0}) && s.valid(*left);
    if (tryLeft) {
        const double c = double(s.sad(*left, noSadLimit)) + s.rate(*left);
        const int order = tieOrder(s, *left);
        if (c < best.match.cost || (c == best.match.cost && order < best.order)) best = {{*left, c}, order};
    }
    // The bits of each column's and row's component, once a block.
    const QuarterVector p = s.predictor();
    std::array<int, 2 * CandidateSearch::maxRange + 1> columnBits{};
    if (s.hasRate())
        for (int dx = s.minDx(); dx <= s.maxDx(); ++dx) columnBits[size_t(dx - s.minDx())] = seBits(4 * dx - p.x);
    for (int dy = s.minDy(); dy <= s.maxDy(); ++dy) {
        const int rowBits = s.hasRate() ? seBits(4 * dy - p.y) : 0;
        for (int dx = s.minDx(); dx <= s.maxDx(); ++dx) {
            const Displacement d{dx, dy};
            if ((dx == 0 && dy == 0) || (tryLeft && d == *left)) continue;
            // An equal cost wins only ranked before the best.
            const int order = tieOrder(s, d);
            const bool winsTies = order < best.order;
            const double r = s.hasRate() ? s.rateOfBits(columnBits[size_t(dx - s.minDx())] + rowBits) : 0.0;
            const std::optional<uint32_t> limit = winningDistortionLimit(best.match.cost, r, winsTies);
            if (!limit) continue;
            const uint32_t sad = s.sad(d, *limit);
            if (sad > *limit) continue;
            const double c = double(sad) + r;
            if (c < best.match.cost || (winsTies && c == best.match.cost)) best = {{d, c}, order};
        }
    }
    s.addPoints((s.maxDx() - s.minDx() + 1) * (s.maxDy() - s.minDy() + 1));
    return best.match;
}
