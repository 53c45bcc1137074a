// What the four methods share: the field of a pass and the colour planes.
#include "methods/methods.h"


void beginField(VectorField& field, const PassInput& in)
{
    field.pass = in.k;
    field.frameWidth = frameWidth;
    field.frameHeight = frameHeight;
    // The samples cover the 352 x 288 view; the field's .flo covers the frame.
    field.inputWidth = in.frameT.width();
    field.inputHeight = in.frameT.height();
    field.direction = MatchDirection::forward;
    field.startSamples(); // keeps their capacity: no pass allocates
}

void beginPixelSearchPass(WorkStore& w, const PassInput& in)
{
    beginField(w.field, in);
    w.state.frameDistance = 0.0f;
    w.state.sampleCount = 0.0f;
    w.state.searchPointCount = 0;
}
