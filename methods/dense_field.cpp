#include "methods/dense_field.h"

#include <algorithm>
#include <cmath>

namespace {

// floor(d + 0.5) for |d| <= 1e6, without a call into the maths library
// (the build's baseline x86-64 has no rounding instruction).
int32_t nearestWhole(double d)
{
    const double up = d + 0.5;
    const int32_t t = int32_t(up); // toward zero
    return t > up ? t - 1 : t;
}

} // namespace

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
    auto bounded = [](double d) { return std::isfinite(d) ? std::clamp(d, -1e6, 1e6) : 0.0; };
    // q = p + (u, v): the whole pixels p plus u's nearest whole number, and
    // u's rest (exact in float when u is a float, as a library's flow is).
    const double du = bounded(u), dv = bounded(v);
    const int32_t wholeU = nearestWhole(du), wholeV = nearestWhole(dv);
    // Written in place: a sample built aside and copied costs a stall.
    FieldSample& s = field.samples.emplace_back();
    s.x = x;
    s.y = y;
    s.mx = x + wholeU;
    s.my = y + wholeV;
    s.drawn = cell.width > 1 || (x % denseDrawStep == denseDrawStep / 2 && y % denseDrawStep == denseDrawStep / 2);
    s.cell = cell;
    s.subX = float(du - wholeU);
    s.subY = float(dv - wholeV);
}
