#include "blocks/candidate_search.h"

#include <algorithm>

// A block's stamp is its number in the pass, from 1: the smallest blocks of
// the largest frame stay far below where the stamps would wrap.
static_assert(int64_t(maxBlockFrameWidth / 8) * (maxBlockFrameHeight / 8) < (int64_t(1) << 32));

void CandidateSearch::startPass(const LumaView& reference, const LumaView& current, int block, int range,
                                SadFunction sad, TiePolicy ties, CandidateArea area)
{
    sad_ = sad;
    centreTies_ = ties == TiePolicy::centre;
    referencePixels_ = reference.pixels;
    currentPixels_ = current.pixels;
    referenceStride_ = reference.stride;
    currentStride_ = current.stride;
    const bool wholeBlocks = area == CandidateArea::wholeBlocks;
    areaWidth_ = wholeBlocks ? reference.width / block * block : reference.width;
    areaHeight_ = wholeBlocks ? reference.height / block * block : reference.height;
    block_ = block;
    range_ = range;
    lambda_ = 0;
    side_ = 2 * range + 1;
    stamp_ = 0;
    std::fill_n(visited_.begin(), size_t(side_ * side_), 0u);
}

void CandidateSearch::startBlock(int x, int y, std::optional<Displacement> left)
{
    currentBlock_ = currentPixels_ + y * currentStride_ + x;
    referenceBlock_ = referencePixels_ + y * referenceStride_ + x;
    minDx_ = std::max(-range_, -x);
    maxDx_ = std::min(range_, areaWidth_ - block_ - x);
    minDy_ = std::max(-range_, -y);
    maxDy_ = std::min(range_, areaHeight_ - block_ - y);
    left_ = left;
    points_ = 0;
    x_ = x;
    y_ = y;
    ++stamp_;
}

BlockMatch CandidateSearch::bestOf(std::span<const Displacement> points) { return step({0, 0}, points); }
