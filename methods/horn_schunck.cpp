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

// The iterations on a level whose derivatives are made, from (u0, v0) in u, v.
// Row by row: iteration s makes a row's ū, v̄ from iteration s - 1's rows
// i - 1, i, i + 1 and updates the row at once, so no plane of averages is
// written out and read back. Up to jacobiDepth iterations run together as
// a pipeline, each one row behind the one before (iteration s on row
// t - s at step t, the iterations of a step in order), so that a row's
// derivatives and weight are read from memory once for all of them, not
// once per iteration. The iterations read and write two planes by turns
// (s from u into u2, s + 1 from u2 into u, ...): a row is overwritten only
// after the last iteration that reads it has read it, so nothing is copied
// aside. Each iteration's operations, and their order, are those of
// averaging the whole plane and then updating it: the same bits.
constexpr int jacobiDepth = 8;

// ū of one row: up, row and down the rows i - 1, i, i + 1 (clamped).
[[gnu::always_inline]] inline void averageRow(const double* __restrict up, const double* __restrict row,
                                              const double* __restrict down, int w, double* __restrict out)
{
    auto at = [&](int j) {
        const int l = std::max(j - 1, 0), r = std::min(j + 1, w - 1);
        return (up[j] + row[r] + down[j] + row[l]) * sixth + (up[l] + up[r] + down[r] + down[l]) * twelfth;
    };
    out[0] = at(0);
#pragma GCC ivdep
    for (int j = 1; j < w - 1; ++j)
        out[j] = (up[j] + row[j + 1] + down[j] + row[j - 1]) * sixth +
                 (up[j - 1] + up[j + 1] + down[j + 1] + down[j - 1]) * twelfth;
    if (w > 1) out[w - 1] = at(w - 1);
}

// Row i of one iteration: its ū, v̄ into two lines, then the update.
[[gnu::always_inline]] inline void updateRow(HornSchunckLevel& l, const double* uIn, const double* vIn,
                                             double* uOut, double* vOut, int i)
{
    const int w = l.e1.width, h = l.e1.height;
    const size_t at = size_t(i) * size_t(w);
    const size_t upAt = i > 0 ? at - size_t(w) : at, downAt = i + 1 < h ? at + size_t(w) : at; // clamped
    double* const ub = l.lines.data();
    double* const vb = ub + w;
    averageRow(uIn + upAt, uIn + at, uIn + downAt, w, ub);
    averageRow(vIn + upAt, vIn + at, vIn + downAt, w, vb);
    const double *__restrict ex = l.ex.values.data() + at, *__restrict ey = l.ey.values.data() + at,
                             *__restrict et = l.et.values.data() + at, *__restrict u0 = l.u0.values.data() + at,
                             *__restrict v0 = l.v0.values.data() + at, *__restrict weight = l.weight.values.data() + at;
    double *__restrict u = uOut + at, *__restrict v = vOut + at;
    // No two of these overlap (the compiler, after inlining, cannot tell).
#pragma GCC ivdep
    for (int j = 0; j < w; ++j) {
        const double t = (ex[j] * (ub[j] - u0[j]) + ey[j] * (vb[j] - v0[j]) + et[j]) * weight[j];
        u[j] = ub[j] - ex[j] * t;
        v[j] = vb[j] - ey[j] * t;
    }
}

[[gnu::always_inline]] inline void jacobi(HornSchunckLevel& l, int iterations)
{
    const int w = l.e1.width, h = l.e1.height;
    l.u2.resize(w, h);
    l.v2.resize(w, h);
    l.lines.resize(2 * size_t(w)); // a row's ū and v̄
    double* const planeU[2] = {l.u.values.data(), l.u2.values.data()};
    double* const planeV[2] = {l.v.values.data(), l.v2.values.data()};
    int in = 0; // the plane that holds the flow so far
    for (int done = 0; done < iterations;) {
        const int depth = std::min(jacobiDepth, iterations - done);
        for (int step = 0; step < h + depth - 1; ++step)
            for (int s = 0; s < depth; ++s) {
                const int i = step - s;
                const int from = (in + s) % 2;
                if (i >= 0 && i < h) updateRow(l, planeU[from], planeV[from], planeU[1 - from], planeV[1 - from], i);
            }
        in = (in + depth) % 2;
        done += depth;
    }
    if (in == 1) { // the flow in u, v
        std::swap(l.u.values, l.u2.values);
        std::swap(l.v.values, l.v2.values);
    }
}

// The iterations compiled twice: for the build's baseline (SSE2, two
// doubles a step) and for AVX2 (four), chosen at run time. Each lane does
// the same operations in the same order and AVX2 has no fused multiply-add,
// so both give the same bits.
void jacobiPlain(HornSchunckLevel& l, int iterations) { jacobi(l, iterations); }
__attribute__((target("avx2"))) void jacobiAvx2(HornSchunckLevel& l, int iterations) { jacobi(l, iterations); }

void iterate(HornSchunckLevel& l, const HornSchunckParams& p, bool plain)
{
    const size_t n = size_t(l.e1.width) * size_t(l.e1.height);
    // 1 / (α² + Ex² + Ey²), once per level.
    l.weight.resize(l.e1.width, l.e1.height);
    const double alpha2 = p.alpha * p.alpha;
    for (size_t q = 0; q < n; ++q)
        l.weight.values[q] = 1.0 / (alpha2 + l.ex.values[q] * l.ex.values[q] + l.ey.values[q] * l.ey.values[q]);
    static const bool avx2 = __builtin_cpu_supports("avx2");
    (avx2 && !plain ? jacobiAvx2 : jacobiPlain)(l, p.iterations);
}

// The corner and weights of the point (x, y) clamped into a plane of
// w x h (at least 2 x 2): the floor of a clamped coordinate is its
// truncation, no call into the maths library.
struct BilinearPoint {
    size_t at; // the top-left pixel's index
    double fx, fy;
};
inline BilinearPoint bilinearPoint(int w, int h, double x, double y)
{
    x = std::clamp(x, 0.0, double(w - 1));
    y = std::clamp(y, 0.0, double(h - 1));
    const int x0 = std::min(int(x), w - 2), y0 = std::min(int(y), h - 2);
    return {size_t(y0) * size_t(w) + size_t(x0), x - x0, y - y0};
}
// a at that point by bilinear interpolation.
inline double bilinear(const DoublePlane& a, const BilinearPoint& p)
{
    const double* top = a.values.data() + p.at;
    const double* bottom = top + a.width;
    return (top[0] * (1 - p.fx) + top[1] * p.fx) * (1 - p.fy) + (bottom[0] * (1 - p.fx) + bottom[1] * p.fx) * p.fy;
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
void solveLevel(HornSchunckLevel& l, const HornSchunckParams& p, bool warp, bool plain)
{
    const int w = l.e1.width, h = l.e1.height;
    l.warped.resize(w, h);
    if (warp) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                l.warped.at(x, y) = bilinear(l.e2, bilinearPoint(w, h, x + l.u0.at(x, y), y + l.v0.at(x, y)));
    } else {
        l.warped.values = l.e2.values; // same size: no allocation after the first pass
    }
    derivatives(l);
    l.u.values = l.u0.values;
    l.v.values = l.v0.values;
    l.u.resize(w, h);
    l.v.resize(w, h);
    iterate(l, p, plain);
}

void zero(DoublePlane& a, int w, int h)
{
    a.resize(w, h);
    std::fill(a.values.begin(), a.values.end(), 0.0);
}

} // namespace

void hornSchunck(LumaView t, LumaView t1, const HornSchunckParams& params, HornSchunckWork& work)
{
    checkInput(t, t1, params); // the options' own levels checked too, as before
    HornSchunckParams one = params;
    one.levels = 1; // the pyramid of one level: the paper's method on the frames themselves
    hornSchunckPyramid(t, t1, one, work);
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
                    const BilinearPoint point = bilinearPoint(above.u.width, above.u.height, cx, cy);
                    l.u0.at(x, y) = 2 * bilinear(above.u, point);
                    l.v0.at(x, y) = 2 * bilinear(above.v, point);
                }
        }
        solveLevel(l, params, n != levels - 1, work.plain);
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
        for (int x = 0; x < u.width; ++x) setDenseMotion(w.field, x, y, u.at(x, y), v.at(x, y));
}

} // namespace

void hornSchunckPass(WorkStore& w, const PassInput& in) { passOf(w, in, hornSchunck); }
void hornSchunckPyramidPass(WorkStore& w, const PassInput& in) { passOf(w, in, hornSchunckPyramid); }
