#include "blocks/vector_predictor.h"

#include <algorithm>

namespace {

int median3(int a, int b, int c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

} // namespace

QuarterVector predictVector(const PredictorNeighbours& n, PartitionShape shape, int refIdx)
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
    return {median3(a.mv.x, b.mv.x, c.mv.x), median3(a.mv.y, b.mv.y, c.mv.y)};
}
