#include "store/run_state.h"

// Constant-initialised to zero before any code runs.
TRunState RunState;
TssPlane tssPlaneA;
TssPlane tssPlaneB;
int32_t pixelColour;

void allocateWorkStore()
{
    RunState.costs = new int32_t[17]();
    RunState.candidateSums = new int32_t[49]();
    RunState.matchPos = new int32_t[2]();
    RunState.fullNextPlane = new Plane();
    RunState.fullCurrentPlane = new Plane();
    RunState.diffT = new Plane();
    RunState.flowSums = new int32_t[5]();
    RunState.diffX = new Plane();
    RunState.diffTY = new Plane();
    RunState.diffTX = new Plane();
    RunState.diffXX = new Plane();
    RunState.diffYY = new Plane();
    RunState.diffXY = new Plane();
    RunState.currentPlane = new Plane();
    RunState.nextPlane = new Plane();
    RunState.colourScratch = new Plane();
}
