// Where the vectors miss the truth: every pixel of frame T with known motion
// in the colour of its end-point error |e - t| (e the estimate, t the truth)
// on a fixed scale, so that the maps of every method, pass and sequence read
// alike: black 0 px, through purple, red and orange, to pale yellow at
// epeMapRange px and beyond (a ramp after "inferno", dark for good).
//
// The estimate of a pixel follows the dense measures (core/dense_quality.h):
// a forward field gives each pixel of T the motion of the cell it lies in
// (the last visited where cells overlap); a backward field (blocks of T + 1
// matched in T) gives each pixel of a block's match in T the block's motion
// T -> T + 1, the last block painting over earlier ones. So a block search's
// map is made of its blocks, each block one vector. Pixels without truth or
// without an estimate keep the form colour. A colour bar from 0 to
// epeMapRange px sits in the bottom-right corner.
#pragma once

#include "core/flow_truth.h"
#include "core/vector_field.h"

#include <QImage>
#include <QRgb>

inline constexpr double epeMapRange = 5.0; // px: the ramp's end

// The ramp's colour for an end-point error of epe px (clamped to 0..range).
QRgb epeColour(double epe);

// What the map says about one pixel of T.
struct PixelError {
    bool truth = false;    // the truth is known here
    bool estimate = false; // the field gives this pixel a motion
    double tu = 0, tv = 0; // the true motion T -> T + 1
    double eu = 0, ev = 0; // the estimated motion T -> T + 1
    double epe = 0;        // |e - t|, px, when both are known
};
PixelError pixelError(const VectorField& field, const FlowTruth& truth, int x, int y);

// The map, width x height, frame pixel (x, y) at (x, y); without a truth
// the form colour all over.
QImage epeMapView(const VectorField& field, const FlowTruth* truth, int width, int height);
