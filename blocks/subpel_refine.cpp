#include "blocks/subpel_refine.h"

#include "blocks/satd.h"

#include <cstdlib>

namespace {

// The SAD of two width x height blocks, in full.
uint32_t partSad(const uint8_t* a, ptrdiff_t as, const uint8_t* b, ptrdiff_t bs, int width, int height)
{
    uint32_t sum = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) sum += uint32_t(std::abs(int(a[y * as + x]) - int(b[y * bs + x])));
    return sum;
}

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
    width_ = height_ = params.block;
    part_ = false;
    range_ = params.range;
    subpel_ = params.subpel;
    maxQx_ = 4 * (reference.width - params.block);
    maxQy_ = 4 * (reference.height - params.block);
    lambda_ = rated(params.cost) ? params.cost.lambda : 0;
    satd_ = params.cost.kind == CostKind::satdRate;
}

void SubpelRefiner::setPartSize(int width, int height)
{
    part_ = true;
    width_ = width;
    height_ = height;
    maxQx_ = 4 * (planes_->frame().width - width);
    maxQy_ = 4 * (planes_->frame().height - height);
}

QuarterMatch SubpelRefiner::refine(int x, int y, const QuarterMatch& start, QuarterVector predictor, int& points)
{
    QuarterMatch m = start;
    predictor_ = predictor;
    currentBlock_ = current_ + ptrdiff_t(y) * currentStride_ + x;
    // The candidates' samples lie within a pixel of the integer match (none
    // is costed when its cost is exactly 0; SATD costs the match itself again).
    const int mx = x + m.qx / 4, my = y + m.qy / 4;
    if (m.cost > 0 || satd_) planes_->make(mx - 1, my - 1, mx + width_ + 1, my + height_ + 1);
    if (satd_) {
        m.distortion = distortion(4 * x + m.qx, 4 * y + m.qy, noSadLimit);
        m.cost = double(m.distortion) + rate(m.qx, m.qy);
        ++points;
    }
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
        // Nothing beats a SAD of 0 (nor a rate above the best): the candidate
        // counts, its sum is not needed.
        const double r = rate(vx, vy);
        const std::optional<uint32_t> limit = winningDistortionLimit(best.cost, r, false);
        if (!limit) continue;
        const uint32_t d = distortion(qx, qy, *limit);
        if (d > *limit) continue;
        const double c = double(d) + r;
        if (c < best.cost) best = {vx, vy, c, d};
    }
}

uint32_t SubpelRefiner::distortion(int qx, int qy, uint32_t limit)
{
    const QuarterSources& q = quarterSources[qy & 3][qx & 3];
    const uint8_t* block = predicted_.data();
    ptrdiff_t stride = width_;
    if (q.single())
        block = planes_->block(q.first, qx >> 2, qy >> 2, stride);
    else
        interpolateMadeBlock(*planes_, qx, qy, width_, height_, predicted_.data(), width_);
    if (satd_) return satd(currentBlock_, currentStride_, block, stride, width_, height_);
    if (part_) return partSad(currentBlock_, currentStride_, block, stride, width_, height_);
    return sad_(currentBlock_, currentStride_, block, stride, limit);
}
