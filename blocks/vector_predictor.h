// The motion vector predictor of H.264 (ITU-T H.264, clause 8.4.1.3 and its
// subclauses 8.4.1.3.1 and 8.4.1.3.2), for one reference picture.
//
// A, B, C and D are the partitions left of, above, above-right of and
// above-left of the partition predicted. A neighbour outside the picture or
// not yet coded is unavailable: its vector counts as (0, 0) and its
// reference index as -1 (8.4.1.3.2). Then:
// 1. C unavailable: D takes its place (8.4.1.3.2).
// 2. The directional exceptions (8.4.1.3): the upper 16 x 8 partition takes
//    B, the lower one A, the left 8 x 16 one A, the right one C, each when
//    that neighbour refers to the same picture; otherwise step 3.
// 3. The median (8.4.1.3.1): when B and C are both unavailable and A is
//    available, B and C become A; then when exactly one of A, B, C refers to
//    the same picture its vector is the predictor, else the component-wise
//    median of the three. So with only A available the predictor is A, with
//    none (0, 0).
// Vectors are in quarter pixels, as the bit stream codes them.
#pragma once

#include <algorithm>

struct QuarterVector {
    int x = 0, y = 0;
    friend bool operator==(const QuarterVector&, const QuarterVector&) = default;
};

struct PredictorNeighbour {
    bool available = false;
    QuarterVector mv;    // (0, 0) when unavailable
    int refIdx = -1;     // -1 when unavailable; 0 the one reference picture
};

// Which partition of its macroblock the predicted one is: the shapes whose
// predictor has a directional exception, and every other.
enum class PartitionShape { other, upper16x8, lower16x8, left8x16, right8x16 };

struct PredictorNeighbours {
    PredictorNeighbour a, b, c, d;
};

namespace detail {
inline int predictorMedian(int a, int b, int c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }
} // namespace detail

// The predictor of a partition referring to picture refIdx (0 here).
// (Inline: every part of every partition a macroblock tries is predicted.)
inline QuarterVector predictVector(const PredictorNeighbours& n, PartitionShape shape = PartitionShape::other,
                                   int refIdx = 0)
{
    PredictorNeighbour a = n.a, b = n.b;
    PredictorNeighbour c = n.c.available ? n.c : n.d;
    switch (shape) {
    case PartitionShape::upper16x8:
        if (b.refIdx == refIdx) return b.mv;
        break;
    case PartitionShape::lower16x8:
        if (a.refIdx == refIdx) return a.mv;
        break;
    case PartitionShape::left8x16:
        if (a.refIdx == refIdx) return a.mv;
        break;
    case PartitionShape::right8x16:
        if (c.refIdx == refIdx) return c.mv;
        break;
    case PartitionShape::other: break;
    }
    if (!b.available && !c.available && a.available) b = c = a;
    const int same = (a.refIdx == refIdx) + (b.refIdx == refIdx) + (c.refIdx == refIdx);
    if (same == 1) return a.refIdx == refIdx ? a.mv : b.refIdx == refIdx ? b.mv : c.mv;
    return {detail::predictorMedian(a.mv.x, b.mv.x, c.mv.x), detail::predictorMedian(a.mv.y, b.mv.y, c.mv.y)};
}

// A neighbour coded with vector mv into the one reference picture.
inline PredictorNeighbour codedNeighbour(QuarterVector mv) { return {true, mv, 0}; }
