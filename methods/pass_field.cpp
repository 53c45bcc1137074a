// What the four methods share: the field of a pass and the colour planes.
#include "methods/methods.h"

#include "core/colour_rows.h"

void beginField(VectorField& field, int32_t k)
{
    field.pass = k;
    field.frameWidth = frameWidth;
    field.frameHeight = frameHeight;
    field.direction = MatchDirection::forward;
    field.samples.clear(); // keeps its capacity: no pass allocates
}

void beginPixelSearchPass(WorkStore& w, int32_t k)
{
    beginField(w.field, k);
    w.state.frameDistance = 0.0f;
    w.state.sampleCount = 0.0f;
    w.state.searchPointCount = 0;
}

void fillColourPlanes(TRunState& s, const QImage& frameT, const QImage& frameT1, Plane& planeT, Plane& planeT1)
{
    // Row by row, the same cells and values as a sweep of single pixel reads
    // over (sampleX, sampleY); the loop variables end where that sweep leaves
    // them.
    for (s.sampleY = 0; s.sampleY <= frameHeight - 1; ++s.sampleY) {
        readColourRow(frameT, s.sampleY, &planeT.at(0, s.sampleY));
        readColourRow(frameT1, s.sampleY, &planeT1.at(0, s.sampleY));
    }
    s.sampleX = frameWidth;
}
