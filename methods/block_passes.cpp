#include "methods/block_passes.h"

void blockSearchPass(WorkStore& w, const PassInput& in)
{
    // Forward: T + 1 is searched for the blocks of T, and q - p is the motion.
    const bool forward = in.block.direction == MatchDirection::forward;
    searchBlocks(*in.blockMethod, forward ? in.lumaT1 : in.lumaT, forward ? in.lumaT : in.lumaT1, in.block, w.field,
                 fastestSadPath(), &w.blockHistory, &w.halfSamples);
    if (forward) w.field.direction = MatchDirection::forward;
    w.field.pass = in.k;
    RunTotals& s = w.state;
    int32_t points = 0;
    for (const FieldSample& sample : w.field.samples) points += sample.points;
    s.searchPointCount = points;
    // Per block: per macroblock with partitions, as the pass's metrics count.
    s.sampleCount = float(w.field.macroblocks > 0 ? size_t(w.field.macroblocks) : w.field.samples.size());
    s.frameDistance = 0.0f;
}
