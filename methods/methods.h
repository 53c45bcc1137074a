// The four pixel methods. A pass fills its planes from the pictures of
// frames T and T + 1 and searches every point of its grid, leaving one
// sample per point in the run's field (WorkStore::field), in visiting order.
// The methods only search: drawing, statistics and quality are done from
// the field by whoever shows the pass.
#pragma once

#include "core/sample_grid.h"
#include "core/vector_field.h"
#include "methods/method_pass.h"
#include "store/work_store.h"

#include <QImage>

#include <cstdint>

// p lies in frame T and q in frame T + 1 for all four.
constexpr SampleGrid ntssGrid{5, 5, 5, 347, 283};
constexpr SampleGrid tssGrid{5, 5, 5, 347, 283};
constexpr SampleGrid fullSearchGrid{5, 5, 7, 337, 273};
constexpr SampleGrid opticalFlowGrid{0, 0, 7, 345, 281};

// Whole passes over the pair (k, k + 1), as the registry runs them.
void ntssPass(WorkStore& w, const PassInput& in);
// TSS keeps its frames in the two TSS planes and fills only the one that
// changed since the last pass (both at k = 0).
void tssPass(WorkStore& w, const PassInput& in);
void fullSearchPass(WorkStore& w, const PassInput& in);
void opticalFlowPass(WorkStore& w, const PassInput& in);

// The search of one sample (state.sampleX, sampleY) on planes already
// filled, appended to the field: NTSS on current/next, TSS on the two TSS
// planes with frame T chosen by mode, Full Search on fullCurrent/fullNext.
void ntssSearchSample(WorkStore& w);
void tssSearchSample(WorkStore& w, int32_t mode);
void fullSearchSample(WorkStore& w);

// Fills planeT from frameT and planeT1 from frameT1 (the packed colours,
// -1 beyond a smaller picture), leaving the loop variables where a sweep
// over every cell leaves them.
void fillColourPlanes(TRunState& s, const QImage& frameT, const QImage& frameT1, Plane& planeT, Plane& planeT1);

// TSS: plane from picture, row by row (a row read at once, then spread into
// the column-major plane), the loop variables as a sweep of single pixel
// reads leaves them.
void fillTssPlane(TRunState& s, TssPlane& plane, const QImage& picture);

// Optical Flow: luminance of one pixel's bytes (0..254), and a picture's
// luminance in every cell as the pass reads it: a cell beyond a smaller
// picture reads -1, whose bytes are all 255 (luminance 254).
int32_t pixelLuminance(uint32_t r, uint32_t g, uint32_t b);
void fillLuminance(const QImage& picture, Plane& out);
// Optical Flow: the difference planes from current/next, then the window at
// (sampleX, sampleY) solved.
void opticalFlowDifferences(WorkStore& w);
void opticalFlowWindow(WorkStore& w);

// Starts the field for the pass over (k, k + 1) on 352 x 288 frames.
void beginField(VectorField& field, int32_t k);

// beginField, and the pass counters of NTSS and TSS (sample count, search
// points, distance) at zero.
void beginPixelSearchPass(WorkStore& w, int32_t k);

// Every point of grid, rows outer, in state.sampleX / sampleY.
template <class Sample>
void visitGrid(TRunState& s, const SampleGrid& g, Sample sample)
{
    for (s.sampleY = g.y0; s.sampleY < g.yEnd; s.sampleY += g.step)
        for (s.sampleX = g.x0; s.sampleX < g.xEnd; s.sampleX += g.step) sample();
}
