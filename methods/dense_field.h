// The field of a dense flow method: one sample per pixel of frame T, in row
// order, p the pixel and q = p + (u, v) in frame T + 1, its cell the pixel
// itself. q keeps its whole pixels in mx, my (p plus the nearest whole
// number of the motion, halves up) and the rest in subX, subY (float, so a
// float flow is kept exactly). No search points, no cost. The panel draws
// the samples of a grid of step denseDrawStep (from (4, 4)), so that its
// vectors stay apart as the pixel methods' do; every sample is measured.
#pragma once

#include "core/vector_field.h"
#include "methods/method_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

constexpr int denseDrawStep = 8;

// Starts the field of the pass over (k, k + 1) on frames of the size of in.lumaT.
void beginDenseField(VectorField& field, const PassInput& in);
// Appends a sample at (x, y) moved by (u, v) standing for cell (a pixel, or
// a tracked point's window, drawn whatever the grid). Inline: a frame's
// every pixel passes here, and a call per pixel cost a third of the fastest
// flow's own time.
inline void addSample(VectorField& field, int32_t x, int32_t y, double u, double v, CellRect cell);
// Appends the sample of pixel (x, y) moved by (u, v).
inline void addDenseSample(VectorField& field, int32_t x, int32_t y, double u, double v)
{
    addSample(field, x, y, u, v, CellRect{x, y, 1, 1});
}

namespace dense_field_detail {

// floor(d + 0.5) for |d| <= 1e6, without a call into the maths library
// (the build's baseline x86-64 has no rounding instruction).
inline int32_t nearestWhole(double d)
{
    const double up = d + 0.5;
    const int32_t t = int32_t(up); // toward zero
    return t > up ? t - 1 : t;
}

} // namespace dense_field_detail

inline void addSample(VectorField& field, int32_t x, int32_t y, double u, double v, CellRect cell)
{
    // A flow that is no number or lies beyond any frame is kept within
    // int32 (a solver's iterations do not produce it; a library's might).
    auto bounded = [](double d) { return std::isfinite(d) ? std::clamp(d, -1e6, 1e6) : 0.0; };
    // q = p + (u, v): the whole pixels p plus u's nearest whole number, and
    // u's rest (exact in float when u is a float, as a library's flow is).
    const double du = bounded(u), dv = bounded(v);
    const int32_t wholeU = dense_field_detail::nearestWhole(du), wholeV = dense_field_detail::nearestWhole(dv);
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
