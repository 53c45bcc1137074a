// The work store: every counter, accumulator and loop variable of the passes,
// and the planes they work on. Allocated once before the window exists and
// never released, so no pass ever allocates.
#pragma once

#include "core/colour_rows.h"
#include "core/vector_field.h"

#include <cstdint>

constexpr int planeCells = frameWidth * frameHeight;

// Row-major: cell (x, y) is element y*352 + x.
struct Plane {
    int32_t cell[planeCells];
    int32_t& at(int x, int y) { return cell[y * frameWidth + x]; }
    int32_t at(int x, int y) const { return cell[y * frameWidth + x]; }
};

// Column-major: cell (x, y) is element x*288 + y.
struct TssPlane {
    int32_t cell[planeCells];
    int32_t& at(int x, int y) { return cell[x * frameHeight + y]; }
    int32_t at(int x, int y) const { return cell[x * frameHeight + y]; }
};

struct TRunState {
    int32_t candidateIndex;
    int32_t stage;
    int32_t scanIndex;
    int32_t frameIndex;
    int32_t bestSlot;
    int32_t bestDifference;
    int32_t searchPointCount;
    int32_t sampleX;
    int32_t sampleY;
    int32_t tssLoadMode;
    int32_t windowCol;
    int32_t windowRow;
    int32_t referenceSum;
    int32_t candidateSum;
    int32_t candidateX;
    int32_t candidateY;
    int32_t centerCount;
    int32_t noncenterCount;
    float sampleCount;
    float distanceTotal;
    float frequencyTotal;
    float frameDistance;
    int32_t* costs;         // 17 slots
    int32_t* candidateSums; // 49 slots
    int32_t* matchPos;      // x, y
    Plane* fullNextPlane;
    Plane* fullCurrentPlane;
    Plane* diffT;
    int32_t* flowSums; // 5 slots
    Plane* diffX;
    Plane* diffTY;
    Plane* diffTX;
    Plane* diffXX;
    Plane* diffYY;
    Plane* diffXY;
    Plane* currentPlane;
    Plane* nextPlane;
    Plane* colourScratch;
};

extern TRunState RunState;
extern TssPlane tssPlaneA;
extern TssPlane tssPlaneB;
extern int32_t pixelColour;

// The samples of the last pass, in visiting order; the method registry makes
// room for the largest grid at start-up.
extern VectorField passField;

// Creates every work array of RunState, zero-filled. Called once at start-up.
void allocateWorkStore();
