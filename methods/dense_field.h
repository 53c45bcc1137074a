// The field of a flow method. A dense one is a motion per pixel of frame T
// (VectorField::dense, p the pixel and q = p + (u, v) in frame T + 1, in
// float as a library's flow is); a sparse one (tracked points) is samples
// whose cells are their windows. No search points, no cost.
#pragma once

#include "core/vector_field.h"
#include "methods/method_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Starts the field of the pass over (k, k + 1) on frames of the size of
// in.lumaT: no samples, no motion.
void beginFlowField(VectorField& field, const PassInput& in);
// The same with a motion for every pixel: each pixel is then set once, by
// setDenseMotion, setDenseRow or setDenseUnknown. Keeps the plane's memory from pass to pass.
void beginDenseField(VectorField& field, const PassInput& in);

namespace dense_field_detail {

// A flow that is no number or lies beyond any frame is kept within int32
// (a solver's iterations do not produce it; a library's might).
inline float bounded(double d) { return std::isfinite(d) ? float(std::clamp(d, -1e6, 1e6)) : 0.0f; }

} // namespace dense_field_detail

// Pixel (x, y) of a field begun by beginDenseField moves by (u, v). Inline:
// a frame's every pixel passes here.
inline void setDenseMotion(VectorField& field, int32_t x, int32_t y, double u, double v)
{
    float* at = &field.dense.uv[2 * (size_t(y) * size_t(field.dense.width) + size_t(x))];
    at[0] = dense_field_detail::bounded(u);
    at[1] = dense_field_detail::bounded(v);
}

// Row y of a field begun by beginDenseField from a float flow's row (u, v
// pairs, the frame's width of them), as setDenseMotion sets each. Branch
// free, so that the compiler vectorises it: a library's flow costs a copy.
inline void setDenseRow(VectorField& field, int32_t y, const float* uv)
{
    float* out = &field.dense.uv[2 * size_t(y) * size_t(field.dense.width)];
    const size_t n = 2 * size_t(field.dense.width);
    for (size_t i = 0; i < n; ++i) {
        const float f = uv[i];
        // NaN fails both comparisons, so the finite test is f - f == 0.
        const float clamped = f < -1e6f ? -1e6f : f > 1e6f ? 1e6f : f;
        out[i] = f - f == 0.0f ? clamped : 0.0f;
    }
}

// Pixel (x, y), set by neither before, has no motion (an imported result's unknown pixel).
void setDenseUnknown(VectorField& field, int32_t x, int32_t y);

// Appends a sample at (x, y) moved by (u, v) standing for cell (a tracked
// point's window) to a field begun by beginFlowField; always drawn.
void addFlowSample(VectorField& field, int32_t x, int32_t y, double u, double v, CellRect cell);
