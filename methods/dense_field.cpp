#include "methods/dense_field.h"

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

void addDenseSample(VectorField& field, int32_t x, int32_t y, double u, double v)
{
    // A flow that is no number or lies beyond any frame is kept within
    // int32 (a solver's iterations do not produce it; a library's might).
    auto bounded = [](double d) { return std::isfinite(d) ? std::fmax(-1e6, std::fmin(1e6, d)) : 0.0; };
    const double qx = x + bounded(u), qy = y + bounded(v);
    const double mx = std::floor(qx + 0.5), my = std::floor(qy + 0.5);
    FieldSample s{x, y, int32_t(mx), int32_t(my), false, -1, -1, CellRect{x, y, 1, 1}};
    s.subX = float(qx - mx);
    s.subY = float(qy - my);
    s.drawn = x % denseDrawStep == denseDrawStep / 2 && y % denseDrawStep == denseDrawStep / 2;
    field.samples.push_back(s);
}
