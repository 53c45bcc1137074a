// What a run accumulates from sample to sample and pass to pass: the pass's
// counters and the run's totals. Every field is a signed 32-bit integer or a
// 32-bit float, 0 when the run starts; the statistics keep float storage
// with extended intermediates. What a search works out for one sample stays
// in that search.
#pragma once

#include <cstdint>

struct RunTotals {
    int32_t frameIndex;       // passes made: the k of the next pass
    // This pass (NTSS, TSS and the block searches), 0 at its start.
    float sampleCount;
    int32_t searchPointCount;
    float frameDistance;      // length of the vectors drawn
    // The run's: the sums of the passes' quotients and the vector classes.
    float distanceTotal;
    float frequencyTotal;
    int32_t centerCount;
    int32_t noncenterCount;
};
