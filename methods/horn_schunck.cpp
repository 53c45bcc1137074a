// Horn & Schunck's scheme, in double throughout (planes and arithmetic), no
// fused or reordered operations (no -ffast-math), so that a plain loop of
// the paper's equations in any language gives the same figures to rounding
// (the weights 1/6, 1/12 and 1 / (α² + Ex² + Ey²) are multiplied by, not
// divided by: the last is formed once per level).
// E is luma 0..255; i the row (y), j the column (x), k the frame (T, T + 1).
//
// Derivatives (the paper's (7)): each the average of the four first
// differences along its axis over the cube of pixels (i, j), (i, j + 1),
// (i + 1, j), (i + 1, j + 1) of frames T and T + 1, so they estimate the
// derivatives at the cube's centre (j + 1/2, i + 1/2); the flow found there
// is the pixel (j, i)'s. At the last column and row the cube takes the
// pixel itself for its missing neighbour (its difference is 0).
//     Ex = ((E[i][j+1] - E[i][j]) + (E[i+1][j+1] - E[i+1][j])) of T,
//          then of T + 1, the four added in that order, times 1/4;
//     Ey = ((E[i+1][j] - E[i][j]) + (E[i+1][j+1] - E[i][j+1])) likewise;
//     Et = (E1[i][j] - E0[i][j]) + (E1[i][j+1] - E0[i][j+1]) +
//          (E1[i+1][j] - E0[i+1][j]) + (E1[i+1][j+1] - E0[i+1][j+1]), times 1/4.
// Neighbour average (the paper's Laplacian weights):
//     ū = (u[i-1][j] + u[i][j+1] + u[i+1][j] + u[i][j-1]) / 6
//       + (u[i-1][j-1] + u[i-1][j+1] + u[i+1][j+1] + u[i+1][j-1]) / 12,
// a neighbour beyond the frame replaced by the nearest pixel inside it (the
// flow's derivative across the border is 0).
// Iterations (Jacobi: every ū, v̄ from the last iteration's u, v), from u = v = 0:
//     t = (Ex ū + Ey v̄ + Et) / (α² + Ex² + Ey²),  u = ū - Ex t,  v = v̄ - Ey t.
//
// hs-pyramid: the frames halved params.levels - 1 times (each level's sides
// (n + 1) / 2, a pixel the mean of the 2 x 2 pixels it covers, a pixel
// beyond the frame the nearest inside), no level's smaller side below 16.
// From the coarsest level, u = v = 0; at each level frame T + 1 is warped
// toward T by the flow (u0, v0) from the level above: E1(x, y) becomes
// E1 at (x + u0, y + v0) by bilinear interpolation (the point clamped into
// the frame), and the iterations run from (u0, v0) with the constraint
// linearised there:
//     t = (Ex (ū - u0) + Ey (v̄ - v0) + Et) / (α² + Ex² + Ey²).
// The flow goes to the next finer level as twice its bilinear value at
// ((x + 1/2) / 2 - 1/2, (y + 1/2) / 2 - 1/2), clamped into the coarser level.
#include "methods/horn_schunck.h"

#include "core/exceptions.h"
#include "methods/dense_field.h"
#include "store/work_store.h"

#include <algorithm>
#include <cmath>

namespace {

void fromLuma(LumaView luma, DoublePlane& out)
{
    out.resize(luma.width, luma.height);
    for (int y = 0; y < luma.height; ++y) {
        const uint8_t* row = luma.row(y);
        double* to = &out.at(0, y);
        for (int x = 0; x < luma.width; ++x) to[x] = row[x];
    }
}

void derivatives(HornSchunckLevel& l)
{
    const DoublePlane &a = l.e1, &b = l.warped;
    const int w = a.width, h = a.height;
    l.ex.resize(w, h);
    l.ey.resize(w, h);
    l.et.resize(w, h);
    for (int i = 0; i < h; ++i) {
        const int i1 = std::min(i + 1, h - 1);
        for (int j = 0; j < w; ++j) {
            const int j1 = std::min(j + 1, w - 1);
            l.ex.at(j, i) = 0.25 * ((a.at(j1, i) - a.at(j, i)) + (a.at(j1, i1) - a.at(j, i1)) +
                                    (b.at(j1, i) - b.at(j, i)) + (b.at(j1, i1) - b.at(j, i1)));
            l.ey.at(j, i) = 0.25 * ((a.at(j, i1) - a.at(j, i)) + (a.at(j1, i1) - a.at(j1, i)) +
                                    (b.at(j, i1) - b.at(j, i)) + (b.at(j1, i1) - b.at(j1, i)));
            l.et.at(j, i) = 0.25 * ((b.at(j, i) - a.at(j, i)) + (b.at(j1, i) - a.at(j1, i)) +
                                    (b.at(j, i1) - a.at(j, i1)) + (b.at(j1, i1) - a.at(j1, i1)));
        }
    }
}

// The weights as products: a division costs what ten multiplications do,
// and the iterations are the method's whole time.
constexpr double sixth = 1.0 / 6.0, twelfth = 1.0 / 12.0;

// ū of one row: up, row and down the rows i - 1, i, i + 1 (clamped).
void averageRow(const double* __restrict up, const double* __restrict row, const double* __restrict down, int w,
                double* __restrict out)
{
    auto at = [&](int j) {
        const int l = std::max(j - 1, 0), r = std::min(j + 1, w - 1);
        return (up[j] + row[r] + down[j] + row[l]) * sixth + (up[l] + up[r] + down[r] + down[l]) * twelfth;
    };
    out[0] = at(0);
    for (int j = 1; j < w - 1; ++j)
        out[j] = (up[j] + row[j + 1] + down[j] + row[j - 1]) * sixth +
                 (up[j - 1] + up[j + 1] + down[j + 1] + down[j - 1]) * twelfth;
    if (w > 1) out[w - 1] = at(w - 1);
}

void neighbourAverage(const DoublePlane& u, DoublePlane& out)
{
    const int w = u.width, h = u.height;
    auto row = [&](int i) { return u.values.data() + size_t(i) * size_t(w); };
    for (int i = 0; i < h; ++i) averageRow(row(std::max(i - 1, 0)), row(i), row(std::min(i + 1, h - 1)), w, &out.at(0, i));
}

// The iterations on a level whose derivatives are made, from (u0, v0) in u, v.
void iterate(HornSchunckLevel& l, const HornSchunckParams& p)
{
    const int w = l.e1.width, h = l.e1.height;
    const size_t n = size_t(w) * size_t(h);
    l.uBar.resize(w, h);
    l.vBar.resize(w, h);
    // 1 / (α² + Ex² + Ey²), once per level.
    l.weight.resize(w, h);
    const double alpha2 = p.alpha * p.alpha;
    for (size_t q = 0; q < n; ++q)
        l.weight.values[q] = 1.0 / (alpha2 + l.ex.values[q] * l.ex.values[q] + l.ey.values[q] * l.ey.values[q]);
    for (int it = 0; it < p.iterations; ++it) {
        neighbourAverage(l.u, l.uBar);
        neighbourAverage(l.v, l.vBar);
        const double *__restrict ex = l.ex.values.data(), *__restrict ey = l.ey.values.data(),
                                 *__restrict et = l.et.values.data(), *__restrict ub = l.uBar.values.data(),
                                 *__restrict vb = l.vBar.values.data(), *__restrict u0 = l.u0.values.data(),
                                 *__restrict v0 = l.v0.values.data(), *__restrict weight = l.weight.values.data();
        double *__restrict u = l.u.values.data(), *__restrict v = l.v.values.data();
        for (size_t q = 0; q < n; ++q) {
            const double t = (ex[q] * (ub[q] - u0[q]) + ey[q] * (vb[q] - v0[q]) + et[q]) * weight[q];
            u[q] = ub[q] - ex[q] * t;
            v[q] = vb[q] - ey[q] * t;
        }
    }
}

// a at (x, y) by bilinear interpolation, the point clamped into the plane (at least 2 x 2).
double bilinear(const DoublePlane& a, double x, double y)
{
    x = std::clamp(x, 0.0, double(a.width - 1));
    y = std::clamp(y, 0.0, double(a.height - 1));
    const int x0 = std::min(int(std::floor(x)), a.width - 2), y0 = std::min(int(std::floor(y)), a.height - 2);
    const double fx = x - x0, fy = y - y0;
    return (a.at(x0, y0) * (1 - fx) + a.at(x0 + 1, y0) * fx) * (1 - fy) +
           (a.at(x0, y0 + 1) * (1 - fx) + a.at(x0 + 1, y0 + 1) * fx) * fy;
}

void halve(const DoublePlane& a, DoublePlane& out)
{
    const int w = (a.width + 1) / 2, h = (a.height + 1) / 2;
    out.resize(w, h);
    for (int y = 0; y < h; ++y) {
        const int y0 = 2 * y, y1 = std::min(2 * y + 1, a.height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = 2 * x, x1 = std::min(2 * x + 1, a.width - 1);
            out.at(x, y) = 0.25 * (a.at(x0, y0) + a.at(x1, y0) + a.at(x0, y1) + a.at(x1, y1));
        }
    }
}

void checkInput(LumaView t, LumaView t1, const HornSchunckParams& p)
{
    if (t.width != t1.width || t.height != t1.height) throw Exception("the two frames differ in size");
    if (t.width < 2 || t.height < 2) throw Exception("Horn-Schunck needs frames of at least 2 x 2 pixels");
    if (!(p.alpha > 0) || p.iterations < 0 || p.levels < 1) throw Exception("Horn-Schunck needs alpha above 0");
}

// Level l's frames warped, derivatives made and iterations run from its u0, v0.
void solveLevel(HornSchunckLevel& l, const HornSchunckParams& p, bool warp)
{
    const int w = l.e1.width, h = l.e1.height;
    l.warped.resize(w, h);
    if (warp) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) l.warped.at(x, y) = bilinear(l.e2, x + l.u0.at(x, y), y + l.v0.at(x, y));
    } else {
        l.warped.values = l.e2.values; // same size: no allocation after the first pass
    }
    derivatives(l);
    l.u.values = l.u0.values;
    l.v.values = l.v0.values;
    l.u.resize(w, h);
    l.v.resize(w, h);
    iterate(l, p);
}

void zero(DoublePlane& a, int w, int h)
{
    a.resize(w, h);
    std::fill(a.values.begin(), a.values.end(), 0.0);
}

} // namespace

void hornSchunck(LumaView t, LumaView t1, const HornSchunckParams& params, HornSchunckWork& work)
{
    checkInput(t, t1, params);
    work.levels.resize(std::max<size_t>(work.levels.size(), 1));
    HornSchunckLevel& l = work.levels[0];
    fromLuma(t, l.e1);
    fromLuma(t1, l.e2);
    zero(l.u0, t.width, t.height);
    zero(l.v0, t.width, t.height);
    solveLevel(l, params, false);
}

void hornSchunckPyramid(LumaView t, LumaView t1, const HornSchunckParams& params, HornSchunckWork& work)
{
    checkInput(t, t1, params);
    int levels = 1;
    for (int w = t.width, h = t.height; levels < params.levels && std::min((w + 1) / 2, (h + 1) / 2) >= 16;
         ++levels, w = (w + 1) / 2, h = (h + 1) / 2) {
    }
    if (work.levels.size() < size_t(levels)) work.levels.resize(size_t(levels));
    fromLuma(t, work.levels[0].e1);
    fromLuma(t1, work.levels[0].e2);
    for (int n = 1; n < levels; ++n) {
        halve(work.levels[size_t(n) - 1].e1, work.levels[size_t(n)].e1);
        halve(work.levels[size_t(n) - 1].e2, work.levels[size_t(n)].e2);
    }
    for (int n = levels - 1; n >= 0; --n) {
        HornSchunckLevel& l = work.levels[size_t(n)];
        const int w = l.e1.width, h = l.e1.height;
        l.u0.resize(w, h);
        l.v0.resize(w, h);
        if (n == levels - 1) {
            zero(l.u0, w, h);
            zero(l.v0, w, h);
        } else {
            const HornSchunckLevel& above = work.levels[size_t(n) + 1];
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const double cx = (x + 0.5) / 2 - 0.5, cy = (y + 0.5) / 2 - 0.5;
                    l.u0.at(x, y) = 2 * bilinear(above.u, cx, cy);
                    l.v0.at(x, y) = 2 * bilinear(above.v, cx, cy);
                }
        }
        solveLevel(l, params, n != levels - 1);
    }
}

namespace {

void passOf(WorkStore& w, const PassInput& in, void (*solve)(LumaView, LumaView, const HornSchunckParams&,
                                                                HornSchunckWork&))
{
    HornSchunckWork& work = workOf<HornSchunckWork>(w.methodWork);
    solve(in.lumaT, in.lumaT1, in.hornSchunck, work);
    beginDenseField(w.field, in);
    const DoublePlane &u = work.u(), &v = work.v();
    for (int y = 0; y < u.height; ++y)
        for (int x = 0; x < u.width; ++x) addDenseSample(w.field, x, y, u.at(x, y), v.at(x, y));
}

} // namespace

void hornSchunckPass(WorkStore& w, const PassInput& in) { passOf(w, in, hornSchunck); }
void hornSchunckPyramidPass(WorkStore& w, const PassInput& in) { passOf(w, in, hornSchunckPyramid); }
