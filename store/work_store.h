// The working memory of one run's methods: every counter, accumulator and
// loop variable of the passes, the planes they work on and the samples of
// the last pass. Each run owns one, allocated when the run is made, so no
// pass allocates and two runs never share a value.
#pragma once

#include "blocks/block_history.h"
#include "core/colour_rows.h"
#include "core/luma_interpolation.h"
#include "core/vector_field.h"

#include <QtGlobal>

#include <cstdint>
#include <memory>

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

// The record the passes hand their values through: the current sample and
// match, the pass's statistics and the run's totals. Every scalar is a signed
// 32-bit integer or a 32-bit float, 0 when the run starts.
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
    int32_t referenceSum;
    int32_t centerCount;
    int32_t noncenterCount;
    float sampleCount;
    float distanceTotal;
    float frequencyTotal;
    float frameDistance;
    int32_t costs[17];
    int32_t candidateSums[49];
    int32_t matchPos[2]; // x, y
};

// A zero-filled plane straight from calloc: the pages come from the system
// already zero and are touched only by the method that uses them.
struct FreePlane {
    void operator()(void* plane) const;
};
template <class P>
using PlanePtr = std::unique_ptr<P, FreePlane>;
PlanePtr<Plane> newZeroPlane();
PlanePtr<TssPlane> newZeroTssPlane();

// The planes of the pixel methods. All are made with the run, zero-filled;
// only those its method uses are ever touched.
struct WorkPlanes {
    WorkPlanes();
    PlanePtr<Plane> current, next;         // NTSS; Optical Flow's luminance
    PlanePtr<Plane> fullCurrent, fullNext; // Full Search
    PlanePtr<Plane> diffT, diffX, diffTY, diffTX, diffXX, diffYY, diffXY; // Optical Flow
    PlanePtr<TssPlane> tssA, tssB;         // TSS, frames alternating
    PlanePtr<Plane> lastLuminance;         // Optical Flow: frame T + 1's luminance, for the next pass
    qint64 lastLuminanceKey = 0;           // the picture it was made from (0: none)
};

struct WorkStore {
    TRunState state{};
    WorkPlanes planes;
    // The samples of the last pass, in visiting order.
    VectorField field;
    // The block search's vectors of the last passes (EPZS and UMH start
    // from them).
    BlockHistory blockHistory;
    // The reference's half samples, for block searches refined below the pixel.
    HalfSamplePlanes halfSamples;
};
