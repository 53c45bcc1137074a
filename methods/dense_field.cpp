#include "methods/dense_field.h"

#include <algorithm>
#include <cmath>

void beginDenseField(VectorField& field, const PassInput& in)
{
    field.pass = in.k;
    field.frameWidth = in.lumaT.width;
    field.frameHeight = in.lumaT.height;
    field.inputWidth = field.inputHeight = 0;
    field.direction = MatchDirection::forward;
    field.subpel = 0; // continuous
    field.samples.clear(); // keeps its capacity
    field.samples.reserve(size_t(field.frameWidth) * size_t(field.frameHeight));
}
