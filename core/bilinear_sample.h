// Luma between pixels by bilinear interpolation, as the optical-flow
// literature warps a frame by a dense flow: the value at (x, y) from the four
// pixels around it, in double, not rounded:
//     x0 = floor(x), y0 = floor(y) (the last pixel but one at the right and
//     bottom edges, so that x = width - 1 takes weight 1 on the last pixel),
//     fx = x - x0, fy = y - y0,
//     value = (E[y0][x0] (1 - fx) + E[y0][x0+1] fx) (1 - fy)
//           + (E[y0+1][x0] (1 - fx) + E[y0+1][x0+1] fx) fy,
// each product and sum in that order (no fused operations: the build has no
// -ffast-math), so a NumPy loop of the same formula gives the same bits.
// A point outside [0, width - 1] x [0, height - 1] has no value.
#pragma once

#include "core/luma_plane.h"

// The value of plane at (x, y); false (value untouched) where the point
// lies outside it or is no number.
inline bool bilinearSample(const LumaView& plane, double x, double y, double& value)
{
    if (!(x >= 0 && y >= 0 && x <= plane.width - 1 && y <= plane.height - 1)) return false;
    // Truncation is floor here (x >= 0), without a call into the maths library.
    int x0 = int(x), y0 = int(y);
    if (x0 > plane.width - 2) x0 = plane.width > 1 ? plane.width - 2 : 0;
    if (y0 > plane.height - 2) y0 = plane.height > 1 ? plane.height - 2 : 0;
    const int x1 = plane.width > 1 ? x0 + 1 : x0, y1 = plane.height > 1 ? y0 + 1 : y0;
    const double fx = x - x0, fy = y - y0;
    const uint8_t* top = plane.row(y0);
    const uint8_t* bottom = plane.row(y1);
    value = (top[x0] * (1 - fx) + top[x1] * fx) * (1 - fy) + (bottom[x0] * (1 - fx) + bottom[x1] * fx) * fy;
    return true;
}
