#include "blocks/subpel_refine.h"

#include <cstdlib>

namespace {

// The neighbours in their order, in units of the step.
constexpr int neighbourOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

} // namespace

void SubpelRefiner::startPass(const LumaView& reference, const LumaView& current, const BlockParams& params,
                              SadFunction sad, HalfSamplePlanes& planes)
{
    planes.setFrame(reference);
    planes_ = &planes;
    current_ = current.pixels;
    currentStride_ = current.stride;
    sad_ = sad;
    block_ = params.block;
    range_ = params.range;
    subpel_ = params.subpel;
    maxQx_ = 4 * (reference.width - params.block);
    maxQy_ = 4 * (reference.height - params.block);
}

QuarterMatch SubpelRefiner::refine(int x, int y, const BlockMatch& best, int& points)
{
    QuarterMatch m{4 * best.d.dx, 4 * best.d.dy, best.cost};
    currentBlock_ = current_ + ptrdiff_t(y) * currentStride_ + x;
    // The candidates' samples lie within a pixel of the integer match (none
    // is costed when it is exact).
    const int mx = x + best.d.dx, my = y + best.d.dy;
    if (best.cost > 0) planes_->make(mx - 1, my - 1, mx + block_ + 1, my + block_ + 1);
    neighbours(x, y, 2, m, points);
    if (subpel_ == 4) neighbours(x, y, 1, m, points);
    return m;
}

void SubpelRefiner::neighbours(int x, int y, int step, QuarterMatch& best, int& points)
{
    const QuarterMatch centre = best;
    for (const auto& o : neighbourOffsets) {
        const int vx = centre.qx + step * o[0], vy = centre.qy + step * o[1];
        const int qx = 4 * x + vx, qy = 4 * y + vy;
        if (qx < 0 || qx > maxQx_ || qy < 0 || qy > maxQy_ || std::abs(vx) > 4 * range_ || std::abs(vy) > 4 * range_)
            continue;
        ++points;
        // Nothing beats a SAD of 0: the candidate counts, its sum is not needed.
        if (best.cost == 0) continue;
        const uint32_t c = cost(qx, qy, best.cost - 1);
        if (c < best.cost) best = {vx, vy, c};
    }
}

uint32_t SubpelRefiner::cost(int qx, int qy, uint32_t limit)
{
    const QuarterSources& q = quarterSources[qy & 3][qx & 3];
    if (q.single()) {
        ptrdiff_t stride;
        const uint8_t* block = planes_->block(q.first, qx >> 2, qy >> 2, stride);
        return sad_(currentBlock_, currentStride_, block, stride, limit);
    }
    interpolateMadeBlock(*planes_, qx, qy, block_, block_, predicted_.data(), block_);
    return sad_(currentBlock_, currentStride_, predicted_.data(), block_, limit);
}
