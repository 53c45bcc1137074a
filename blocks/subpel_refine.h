// Half- and quarter-pixel refinement of a block's integer match.
//
// After the integer search: the 8 half-pixel neighbours of the best, in the
// order (-½,-½), (0,-½), (½,-½), (-½,0), (½,0), (-½,½), (0,½), (½,½); with
// quarter pixels then the 8 quarter-pixel neighbours of the half-pixel best
// in the same order. A strictly smaller SAD replaces the best. A candidate v
// is valid when the block moved by it lies within the frame
// (0 <= x + vx <= W - B, the same for y) and |vx|, |vy| <= p; every valid
// candidate is costed and counted as a search point. Samples between pixels
// are H.264's (core/luma_interpolation.h), made in the reference frame as
// the candidates first read them.
#pragma once

#include "blocks/block_search.h"
#include "core/luma_interpolation.h"

#include <array>

// A vector in quarter pixels and its SAD.
struct QuarterMatch {
    int qx = 0, qy = 0;
    uint32_t cost = 0;
};

class SubpelRefiner {
public:
    // planes: where the reference's half samples are made (its memory reused;
    // it then holds those the pass read).
    void startPass(const LumaView& reference, const LumaView& current, const BlockParams& params, SadFunction sad,
                   HalfSamplePlanes& planes);
    // The refined match of the block at (x, y) whose integer best is best;
    // adds the candidates costed to points.
    QuarterMatch refine(int x, int y, const BlockMatch& best, int& points);

private:
    void neighbours(int x, int y, int step, QuarterMatch& best, int& points);
    uint32_t cost(int qx, int qy, uint32_t limit);

    HalfSamplePlanes* planes_ = nullptr;
    const uint8_t* current_ = nullptr;      // frame T + 1
    const uint8_t* currentBlock_ = nullptr; // the block being refined
    ptrdiff_t currentStride_ = 0;
    SadFunction sad_ = nullptr;
    int block_ = 16, range_ = 7, subpel_ = 1;
    int maxQx_ = 0, maxQy_ = 0; // 4 (W - B), 4 (H - B)
    alignas(32) std::array<uint8_t, 32 * 32> predicted_;
};
