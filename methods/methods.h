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
#include <vector>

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

// The search of the sample at (x, y) on planes already filled: its entry,
// with the search points it cost, appended to samples. (Written in place:
// a sample returned by value costs a stall as it is copied.)
void ntssSearch(const Plane& frameT, const Plane& frameT1, int x, int y, std::vector<FieldSample>& samples);
void tssSearch(const TssPlane& frameT, const TssPlane& frameT1, int x, int y, std::vector<FieldSample>& samples);
void fullSearch(const Plane& frameT, const Plane& frameT1, int x, int y, std::vector<FieldSample>& samples);

// Fills planeT from frameT and planeT1 from frameT1: the packed colours,
// -1 beyond a smaller picture.
void fillColourPlanes(const QImage& frameT, const QImage& frameT1, Plane& planeT, Plane& planeT1);

// TSS: plane from picture, row by row (a row read at once, then spread into
// the column-major plane).
void fillTssPlane(TssPlane& plane, const QImage& picture);

// Optical Flow: luminance of one pixel's bytes (0..254), and a picture's
// luminance in every cell as the pass reads it: a cell beyond a smaller
// picture reads -1, whose bytes are all 255 (luminance 254).
int32_t pixelLuminance(uint32_t r, uint32_t g, uint32_t b);
void fillLuminance(const QImage& picture, Plane& out);
// Optical Flow: the second differences from the luminance planes, then the
// window whose top-left corner is (x, y) solved, appended to samples.
void opticalFlowDifferences(FlowPlanes& p);
void opticalFlowWindow(const FlowPlanes& p, int x, int y, std::vector<FieldSample>& samples);

// Starts the field for the pass over (k, k + 1) on the 352 x 288 view of
// frames of their own size (frame T's picture).
void beginField(VectorField& field, const PassInput& in);

// beginField, and the pass counters of NTSS and TSS (sample count, search
// points, distance) at zero.
void beginPixelSearchPass(WorkStore& w, const PassInput& in);

// Every point (x, y) of grid, rows outer.
template <class Visit>
void visitGrid(const SampleGrid& g, Visit visit)
{
    for (int y = g.y0; y < g.yEnd; y += g.step)
        for (int x = g.x0; x < g.xEnd; x += g.step) visit(x, y);
}

// The grid searched sample by sample into the field (search(x, y, samples)),
// the pass's sample count and search points growing with every sample (NTSS
// and TSS).
template <class Search>
void searchPixelGrid(WorkStore& w, const SampleGrid& g, Search search)
{
    RunTotals& s = w.state;
    std::vector<FieldSample>& samples = w.field.samples;
    visitGrid(g, [&](int x, int y) {
        search(x, y, samples);
        s.sampleCount = float((long double)s.sampleCount + 1.0L);
        s.searchPointCount += samples.back().points;
    });
}
