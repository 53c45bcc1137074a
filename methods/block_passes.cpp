#include "methods/block_passes.h"

void blockSearchPass(WorkStore& w, const PassInput& in)
{
    searchBlocks(*in.blockMethod, in.lumaT, in.lumaT1, in.block, w.field, fastestSadPath(), &w.halfSamples);
    w.field.pass = in.k;
    TRunState& s = w.state;
    int32_t points = 0;
    for (const FieldSample& sample : w.field.samples) points += sample.points;
    s.searchPointCount = points;
    s.sampleCount = float(w.field.samples.size());
    s.frameDistance = 0.0f;
}
