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
    addSample(field, x, y, u, v, CellRect{x, y, 1, 1});
}

void addSample(VectorField& field, int32_t x, int32_t y, double u, double v, CellRect cell)
{
    // A flow that is no number or lies beyond any frame is kept within
    // int32 (a solver's iterations do not produce it; a library's might).
    auto bounded = [](double d) { return std::isfinite(d) ? std::fmax(-1e6, std::fmin(1e6, d)) : 0.0; };
    // q = p + (u, v): the whole pixels p plus u's nearest whole number, and
    // u's rest (exact in float when u is a float, as a library's flow is).
    const double du = bounded(u), dv = bounded(v);
    const double wholeU = std::floor(du + 0.5), wholeV = std::floor(dv + 0.5);
    FieldSample s{x, y, x + int32_t(wholeU), y + int32_t(wholeV), false, -1, -1, cell};
    s.subX = float(du - wholeU);
    s.subY = float(dv - wholeV);
    s.drawn = cell.width > 1 || (x % denseDrawStep == denseDrawStep / 2 && y % denseDrawStep == denseDrawStep / 2);
    field.samples.push_back(s);
}
