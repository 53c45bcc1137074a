// Half- and quarter-pixel refinement of a block's integer match.
//
// After the integer search: the 8 half-pixel neighbours of the best, in the
// order (-½,-½), (0,-½), (½,-½), (-½,0), (½,0), (-½,½), (0,½), (½,½); with
// quarter pixels then the 8 quarter-pixel neighbours of the half-pixel best
// in the same order. A strictly smaller cost replaces the best: the SAD, or
// with a rate term J = D + lambda * R(v - p) (blocks/block_cost.h), D the
// SAD or, for satdRate, the SATD; then the integer best is costed again by
// SATD first, and counted. A candidate v
// is valid when the block moved by it lies within the frame
// (0 <= x + vx <= W - B, the same for y) and |vx|, |vy| <= p; every valid
// candidate is costed and counted as a search point. Samples between pixels
// are H.264's (core/luma_interpolation.h), made in the reference frame as
// the candidates first read them.
#pragma once

#include "blocks/block_search.h"
#include "core/luma_interpolation.h"

#include <array>

// A vector in quarter pixels, its cost and the distortion D in it (the
// same without a rate term).
struct QuarterMatch {
    int qx = 0, qy = 0;
    double cost = 0;
    uint32_t distortion = 0;
};

class SubpelRefiner {
public:
    // planes: where the reference's half samples are made (its memory reused;
    // it then holds those the pass read).
    void startPass(const LumaView& reference, const LumaView& current, const BlockParams& params, SadFunction sad,
                   HalfSamplePlanes& planes);
    // Variable block sizes: the parts refined next are width x height (4 to
    // 16 each; their candidates lie within the frame as parts), their
    // distortion summed without an early stop. Whole blocks until called.
    void setPartSize(int width, int height);
    // The refined match of the block at (x, y) whose integer best is start
    // (in quarter pixels, its cost and its SAD); predictor: the block's p.
    // Adds the candidates costed to points.
    QuarterMatch refine(int x, int y, const QuarterMatch& start, QuarterVector predictor, int& points);

private:
    void neighbours(int x, int y, int step, QuarterMatch& best, int& points);
    uint32_t distortion(int qx, int qy, uint32_t limit);
    double rate(int vx, int vy) const { return lambda_ == 0 ? 0.0 : lambda_ * mvdBits({vx, vy}, predictor_); }

    HalfSamplePlanes* planes_ = nullptr;
    const uint8_t* current_ = nullptr;      // frame T + 1
    const uint8_t* currentBlock_ = nullptr; // the block being refined
    ptrdiff_t currentStride_ = 0;
    SadFunction sad_ = nullptr;
    int range_ = 7, subpel_ = 1;
    int width_ = 16, height_ = 16; // the block's, or a part's
    bool part_ = false;
    int maxQx_ = 0, maxQy_ = 0; // 4 (W - B), 4 (H - B)
    double lambda_ = 0;
    bool satd_ = false;
    QuarterVector predictor_;
    alignas(32) std::array<uint8_t, 32 * 32> predicted_;
};
