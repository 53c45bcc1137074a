// The pass's vectors as arrows over frame T.
//
// Frame T is drawn 1:1 at the top left in grey, dimmed to 40 + 0.45 Y so the
// arrows stand out. Arrows run from p towards q for forward fields; for
// backward fields the motion T -> T + 1 is drawn from the centre of the
// block. An
// arrow's colour follows its length on a ramp from blue-cyan (still) through
// yellow to red (the longer of the pass's longest vector and 4 px). Where
// arrows would overlap, at most one sample per square of side n * spacing is
// kept (the first in visiting order), which on a regular grid is every n-th
// sample in both directions; spacing is the typical step between consecutive
// samples (the grid step) and n is chosen so the square is at least
// max(10 px, longest vector + 4 px).
// Short vectors in a wide square would be specks (DS on 16 px blocks finds
// 2 px motion), so the arrows are drawn s times their length, s the largest
// whole number up to 8 with s * longest + 4 px within the square (a picture
// that shows s > 1 says so beside it: arrowScale). Colours follow the true
// length. Still samples show as a dot.
// Shown at `display` screen pixels a frame pixel (the report's smaller
// pictures), the 4 px and the strokes are screen pixels and the square is at
// least 18 screen px, so that each arrow reads at that size.
#pragma once

#include "core/flow_truth.h"
#include "core/luma_plane.h"
#include "core/vector_field.h"

#include <QImage>

QImage vectorsOnFrameView(const VectorField& field, const LumaView& lumaT, int width, int height, double scale = 0,
                          double display = 1);
QImage vectorsOnFrameView(const VectorField& field, const QImage& frameT, int width, int height, double scale = 0,
                          double display = 1);

// The known motion as a field to draw: a forward sample every `step` px
// (at the centre of its step x step cell) where the truth is known there.
VectorField truthField(const FlowTruth& truth, int step = 4);

// The ramp's colour for a length of fraction t (0..1) of the longest.
QRgb lengthRampColour(double t);

// Where the arrows go and how long they are drawn, worked out once a field.
struct ArrowLayout {
    double longest = 0; // the longest vector, px
    double length = 0;  // the view scale: the ramp's end and the longest arrow drawn, px
    int thinning = 1;   // how many samples apart the kept arrows are (1 keeps every sample)
    double square = 1;  // the side of the square that keeps one arrow, px
    int scale = 1;      // the factor the arrows are drawn at (1 for a field without motion)
};
ArrowLayout arrowLayout(const VectorField& field, double scale = 0, double display = 1);

// How many samples apart the kept arrows are (1 keeps every sample).
int arrowThinning(const VectorField& field, double scale = 0, double display = 1);

// The factor s the arrows are drawn at (1 for a field without motion).
int arrowScale(const VectorField& field, double scale = 0, double display = 1);
