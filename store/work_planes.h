// The planes of the pixel methods, one set per method's kind of content.
// A set is made, zero-filled, when a pass first asks for it and is kept for
// the store's later passes and runs: a run holds only its method's planes
// (a block search none), and no pass after the first of its kind allocates.
#pragma once

#include "store/planes.h"

#include <QtGlobal>

#include <cstddef>
#include <memory>

// NTSS and Full Search: the packed colours of frames T and T + 1.
struct ColourPlanes {
    ColourPlanes();
    PlanePtr<Plane> current, next;
};

// TSS: frames alternating between two column-major planes.
struct TssPlanes {
    TssPlanes();
    PlanePtr<TssPlane> a, b;
};

// Optical Flow: the luminance of frames T and T + 1 and the five second
// differences its windows sum.
struct FlowPlanes {
    FlowPlanes();
    PlanePtr<Plane> current, next;
    // The picture whose luminance next holds (its cache key; 0: none). Frame
    // T + 1 of a pass is frame T of the next, so that pass swaps the planes
    // instead of forming the luminance again.
    qint64 nextKey = 0;
    PlanePtr<Plane> diffXX, diffYY, diffXY, diffTX, diffTY;
};

class WorkPlanes {
public:
    ColourPlanes& colour() { return made(colour_); }
    TssPlanes& tss() { return made(tss_); }
    FlowPlanes& flow() { return made(flow_); }

    // The bytes of the planes made so far.
    size_t bytes() const;

private:
    template <class Set>
    static Set& made(std::unique_ptr<Set>& set)
    {
        if (!set) set = std::make_unique<Set>();
        return *set;
    }
    std::unique_ptr<ColourPlanes> colour_;
    std::unique_ptr<TssPlanes> tss_;
    std::unique_ptr<FlowPlanes> flow_;
};
