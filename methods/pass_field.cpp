// What the four methods share: the field of a pass and the colour planes.
#include "methods/methods.h"

#include "core/colour_rows.h"
#include "methods/sample_record.h"

void beginField(int32_t k)
{
    passField.pass = k;
    passField.frameWidth = frameWidth;
    passField.frameHeight = frameHeight;
    passField.direction = MatchDirection::forward;
    passField.samples.clear(); // keeps its capacity: no pass allocates
}

void beginPixelSearchPass(int32_t k)
{
    beginField(k);
    RunState.frameDistance = 0.0f;
    RunState.sampleCount = 0.0f;
    RunState.searchPointCount = 0;
}

void recordSample(bool drawn, int32_t points, int64_t cost, CellRect cell)
{
    const TRunState& s = RunState;
    passField.samples.push_back({s.sampleX, s.sampleY, s.matchPos[0], s.matchPos[1], drawn, points, cost, cell});
}

void fillColourPlanes(const QImage& frameT, const QImage& frameT1, Plane* planeT, Plane* planeT1)
{
    // Row by row, the same cells and values as a sweep of single pixel reads
    // over (sampleX, sampleY); the loop variables end where that sweep leaves
    // them.
    TRunState& s = RunState;
    for (s.sampleY = 0; s.sampleY <= frameHeight - 1; ++s.sampleY) {
        readColourRow(frameT, s.sampleY, &planeT->at(0, s.sampleY));
        readColourRow(frameT1, s.sampleY, &planeT1->at(0, s.sampleY));
    }
    s.sampleX = frameWidth;
}
