// What a block search minimises. sad: the sum of absolute differences D
// alone (the literature's comparisons, and the default). sadRate and
// satdRate: an encoder's J = D + lambda * R(v - p), with R the bits of the
// vector's difference from the H.264 predictor p (blocks/vector_predictor.h)
// as two se(v) codes in quarter pixels (blocks/exp_golomb.h), so that a
// whole-pixel difference d costs the bits of 4d; D is the SAD at whole
// pixels, and at the sub-pixel steps the SAD (sadRate) or the SATD
// (satdRate, blocks/satd.h). J is a double, never rounded; among equal J
// the search's own order decides, as among equal SADs.
#pragma once

#include "blocks/exp_golomb.h"
#include "blocks/vector_predictor.h"

#include <cstdint>
#include <optional>

enum class CostKind { sad, sadRate, satdRate };

struct BlockCost {
    CostKind kind = CostKind::sad;
    double lambda = 0; // lambda_motion (blocks/lambda.h); unused by sad
};

inline bool rated(const BlockCost& c) { return c.kind != CostKind::sad; }

// The bits of the vector difference v - p, both in quarter pixels.
inline int mvdBits(QuarterVector v, QuarterVector p) { return seBits(v.x - p.x) + seBits(v.y - p.y); }

// The largest distortion with which a candidate of the given rate term can
// still beat a best of cost best (tiesWin: or equal it), for SADs that stop
// early; none when no distortion can. Without a rate term the costs are
// whole numbers and the bound is exact; with one it is one above what can
// win, and the exact comparison of J decides.
inline std::optional<uint32_t> winningDistortionLimit(double best, double rate, bool tiesWin)
{
    if (rate == 0) {
        if (!tiesWin && best == 0) return std::nullopt;
        return tiesWin ? uint32_t(best) : uint32_t(best) - 1;
    }
    const double room = best - rate;
    if (room < -1) return std::nullopt;
    return room + 1 >= double(UINT32_MAX) ? UINT32_MAX : uint32_t(room + 1);
}
