// The rules every block method shares, in one place:
// - a candidate (dx, dy) is valid when |dx|, |dy| <= p and its block lies
//   wholly inside frame T, or inside the whole blocks' part of it for the
//   searches bounded as FFmpeg's (CandidateArea); any other is skipped,
//   neither costed nor counted;
// - a candidate is costed and counted at most once per block: a table over
//   the (2p + 1)² window remembers each cost, stamped with the block's number
//   so that moving to the next block clears it without touching it;
// - a step compares its points in raster order (top row first, left to
//   right, the centre at its place among them) and the first of equal
//   costs wins; with centre ties, the one of equal cost nearer (0, 0) wins,
//   and the first of those;
// - the cost is the SAD, or with a rate term (BlockCost) J = SAD +
//   lambda * R(4d - p), p the block's predictor in quarter pixels, set for
//   every block.
#pragma once

#include "blocks/block_search.h"
#include "blocks/sub_block_sads.h"

class BlockHistory;

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

class CandidateSearch {
public:
    static constexpr int maxRange = 32;

    void startPass(const LumaView& reference, const LumaView& current, int block, int range, SadFunction sad,
                   TiePolicy ties = TiePolicy::firstVisited, CandidateArea area = CandidateArea::frame);
    // left: the vector found for the block to the left; none for a row's first block.
    void startBlock(int x, int y, std::optional<Displacement> left);
    // Variable block sizes: after startBlock of the macroblock, the part of
    // it searched next (its index, blocks/sub_block_sads.h; a new block for
    // the stamps and the count), its candidates the macroblock's window, its
    // SADs those set by setSubBlockSads; left: the vector of the part to its left.
    void startPart(int part, std::optional<Displacement> left)
    {
        part_ = part;
        left_ = left;
        points_ = 0;
        ++stamp_;
    }
    // The macroblock's sub-block SADs, for every part of a pass; none (the
    // default) for whole blocks.
    void setSubBlockSads(SubBlockSads* sads) { subSads_ = sads; }
    // The cost every candidate of this pass is costed by; before the pass's first block.
    void setCost(const BlockCost& cost) { lambda_ = rated(cost) ? cost.lambda : 0; }
    // The block's predictor p, after startBlock: what the rate term counts from.
    void setPredictor(QuarterVector p) { predictor_ = p; }

    int range() const { return range_; }
    std::optional<Displacement> leftVector() const { return left_; }

    bool valid(Displacement d) const
    {
        return d.dx >= minDx_ && d.dx <= maxDx_ && d.dy >= minDy_ && d.dy <= maxDy_;
    }
    // The cost of a valid candidate; the first time it is computed and counted.
    double cost(Displacement d)
    {
        const size_t i = slot(d);
        return visited_[i] == stamp_ ? costs_[i] : firstCost(d, i);
    }
    // The rate term lambda * R(4d - p) of a candidate: 0 for the plain SAD.
    double rate(Displacement d) const
    {
        return lambda_ == 0 ? 0.0 : lambda_ * mvdBits({4 * d.dx, 4 * d.dy}, predictor_);
    }
    // D, the distortion in a match's cost: the cost less its rate term (J
    // holds D + rate within far less than half a unit, so rounding restores
    // D; without a rate term the cost is D).
    uint32_t distortion(const BlockMatch& m) const
    {
        return lambda_ == 0 ? uint32_t(m.cost) : uint32_t(std::lround(m.cost - rate(m.d)));
    }
    // Its parts, for a search that tables the bits (ES): rate(d) is
    // rateOfBits(se(4 dx - px) + se(4 dy - py)), 0 without a rate term.
    bool hasRate() const { return lambda_ != 0; }
    QuarterVector predictor() const { return predictor_; }
    double rateOfBits(int bits) const { return lambda_ * bits; }
    // Whether a valid candidate was costed for this block already.
    bool costed(Displacement d) const { return visited_[slot(d)] == stamp_; }
    // Whether d at cost c replaces best, visited before it: a smaller cost
    // does; with centre ties, so does an equal cost nearer (0, 0).
    bool beats(Displacement d, double c, const BlockMatch& best) const
    {
        return c < best.cost || (centreTies_ && c == best.cost && distance(d) < distance(best.d));
    }
    // |dx| + |dy|, and under centre ties the first key of how candidates of
    // equal cost rank (0 without them).
    static int distance(Displacement d) { return (d.dx < 0 ? -d.dx : d.dx) + (d.dy < 0 ? -d.dy : d.dy); }
    int tieRank(Displacement d) const { return centreTies_ ? distance(d) : 0; }
    // Costs d when it is valid and makes it the best when it beats it:
    // the searches that keep one best over all they visit (TDLS, EPZS, UMH).
    void offer(Displacement d, BlockMatch& best)
    {
        if (!valid(d)) return;
        const double c = cost(d);
        if (beats(d, c, best)) best = {d, c};
    }
    // The best valid point of centre + scale * offset over a pattern given in
    // raster order (at least one valid). A point named twice is costed and
    // counted once, and its second place never wins.
    // (Inline, so that a search's own pattern is unrolled where it steps.)
    BlockMatch step(Displacement centre, std::span<const Displacement> pattern, int scale = 1)
    {
        BlockMatch best;
        bool found = false;
        for (const Displacement& offset : pattern) {
            const Displacement d{centre.dx + scale * offset.dx, centre.dy + scale * offset.dy};
            if (!valid(d)) continue;
            const double c = cost(d);
            if (!found || beats(d, c, best)) best = {d, c};
            found = true;
        }
        return best;
    }
    // The best valid point of a list in raster order (at least one valid),
    // as step does.
    BlockMatch bestOf(std::span<const Displacement> points);

    int points() const { return points_; }

    // The run's earlier results, for the predictive searches (EPZS, UMH):
    // set for every pass of such a search; the block's place among them.
    void setHistory(const BlockHistory* history) { history_ = history; }
    const BlockHistory& history() const { return *history_; }
    int column() const { return x_ / block_; }
    int row() const { return y_ / block_; }

    // For searches that cost every candidate of the window themselves (ES):
    // the window's bounds, an uncounted SAD with an early stop (rate() gives
    // the rest of the cost) and the count.
    int minDx() const { return minDx_; }
    int maxDx() const { return maxDx_; }
    int minDy() const { return minDy_; }
    int maxDy() const { return maxDy_; }
    uint32_t sad(Displacement d, uint32_t limit) const
    {
        if (subSads_) return subSads_->sad(d, part_);
        return sad_(currentBlock_, currentStride_, referenceBlock_ + d.dy * referenceStride_ + d.dx,
                    referenceStride_, limit);
    }
    void addPoints(int n) { points_ += n; }

private:
    static constexpr int maxSide = 2 * maxRange + 1;

    double firstCost(Displacement d, size_t i)
    {
        visited_[i] = stamp_;
        ++points_;
        return costs_[i] = double(sad(d, noSadLimit)) + rate(d);
    }
    size_t slot(Displacement d) const { return size_t((d.dy + range_) * side_ + d.dx + range_); }

    SadFunction sad_ = nullptr;
    const uint8_t* referencePixels_ = nullptr;
    const uint8_t* currentPixels_ = nullptr;
    ptrdiff_t referenceStride_ = 0, currentStride_ = 0;
    int areaWidth_ = 0, areaHeight_ = 0; // where candidate blocks may lie: frame T or its whole blocks
    int block_ = 16, range_ = 7, side_ = 15;
    bool centreTies_ = false;

    const uint8_t* currentBlock_ = nullptr;
    const uint8_t* referenceBlock_ = nullptr; // the block of T at (x, y)
    int minDx_ = 0, maxDx_ = 0, minDy_ = 0, maxDy_ = 0;
    std::optional<Displacement> left_;
    int points_ = 0;
    int x_ = 0, y_ = 0;
    double lambda_ = 0;
    QuarterVector predictor_;
    const BlockHistory* history_ = nullptr;
    SubBlockSads* subSads_ = nullptr;
    int part_ = 0;

    uint32_t stamp_ = 0;
    std::array<uint32_t, maxSide * maxSide> visited_; // stamp of the block that costed the slot
    std::array<double, maxSide * maxSide> costs_;
};
