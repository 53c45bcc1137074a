/*
 * Starts a flow method's forward field and sets the parts the header's inline setters do not. A
 * begin function runs first in a pass: it fills the common header, then readies the sample list or
 * the per-pixel plane that the setters index by the width stored here.
 */
#include "methods/dense_field.h"

#include <limits>

namespace {

void beginHeader(VectorField& field, const PassInput& in)
{
    field.pass = in.k;
    field.frameWidth = in.lumaT.width;
    field.frameHeight = in.lumaT.height;
    field.inputWidth = field.inputHeight = 0;
    field.direction = MatchDirection::forward;
    field.subpel = 0; // continuous
}

} // namespace

void beginFlowField(VectorField& field, const PassInput& in)
{
    beginHeader(field, in);
    field.startSamples();
}

void beginDenseField(VectorField& field, const PassInput& in)
{
    beginHeader(field, in);
    field.samples.clear();
    field.withoutVectors.clear();
    field.dense.width = field.frameWidth;
    field.dense.height = field.frameHeight;
    // The last pass's values stay until overwritten: every pixel is set next.
    field.dense.uv.resize(2 * size_t(field.frameWidth) * size_t(field.frameHeight));
    // Every pixel counts as known from the start, 307200 for 640 x 480, so setDenseMotion and
    // setDenseRow leave the count alone.
    field.dense.known = int64_t(field.frameWidth) * field.frameHeight;
}

void setDenseUnknown(VectorField& field, int32_t x, int32_t y)
{
    float* at = &field.dense.uv[2 * (size_t(y) * size_t(field.dense.width) + size_t(x))];
    at[0] = at[1] = std::numeric_limits<float>::quiet_NaN();
    // Call once per pixel: a repeat would lower the count again.
    --field.dense.known;
}

void addFlowSample(VectorField& field, int32_t x, int32_t y, double u, double v, CellRect cell)
{
    FieldSample& s = field.samples.emplace_back(
        VectorField::denseSample(x, y, dense_field_detail::bounded(u), dense_field_detail::bounded(v)));
    s.drawn = true;
    s.cell = cell;
}
