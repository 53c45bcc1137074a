// What the four methods share: the field of a pass and the colour planes.
#include "methods/methods.h"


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
