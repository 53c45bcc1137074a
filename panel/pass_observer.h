// Lets a front end see the result of every sample (or window) as a pass
// produces it, drawn or not. The window leaves it unset.
#pragma once

#include "store/run_state.h"

class PassObserver {
public:
    virtual ~PassObserver() = default;
    // pass: the pass's frameIndex; (x, y) the sample point or window corner;
    // (mx, my) its matchPos at the end; drawn: a vector or dot was drawn.
    virtual void SampleDone(int32_t pass, int32_t x, int32_t y, int32_t mx, int32_t my, bool drawn) = 0;
};

extern PassObserver* passObserver;

// Called by every method at the end of a sample, from the RunState fields.
inline void reportSample(bool drawn)
{
    if (passObserver)
        passObserver->SampleDone(RunState.frameIndex, RunState.sampleX, RunState.sampleY, RunState.matchPos[0],
                                 RunState.matchPos[1], drawn);
}
