// Horn & Schunck, "Determining optical flow", Artificial Intelligence 17
// (1981): a dense flow from the brightness constancy constraint and a
// smoothness term, solved by the paper's iterations. Two methods:
//   hs          the paper's scheme on the frames at their own size;
//   hs-pyramid  the same coarse to fine on a pyramid, frame T + 1 warped
//               toward T by the flow of the level above.
// The arithmetic is stated in horn_schunck.cpp.
#pragma once

#include "core/luma_plane.h"
#include "methods/method_pass.h"
#include "store/method_work.h"

#include <cstddef>
#include <vector>

// A plane of doubles, row-major.
struct DoublePlane {
    int width = 0, height = 0;
    std::vector<double> values;
    void resize(int w, int h)
    {
        width = w;
        height = h;
        values.resize(size_t(w) * size_t(h)); // keeps its capacity: no later pass of the size allocates
    }
    double& at(int x, int y) { return values[size_t(y) * size_t(width) + size_t(x)]; }
    double at(int x, int y) const { return values[size_t(y) * size_t(width) + size_t(x)]; }
};

// One level's planes: the two frames (T + 1 warped), the derivatives, the
// update's weight 1 / (α² + Ex² + Ey²), the flow, the flow it was
// linearised at, the second planes the iterations write by turns, and a
// row's neighbour averages of u and v.
struct HornSchunckLevel {
    DoublePlane e1, e2, warped, ex, ey, et, weight, u, v, u0, v0, u2, v2;
    std::vector<double> lines;
};

// The working memory of a run of hs or hs-pyramid: the pyramid's levels,
// finest first (hs uses level 0 only). The flow of the last pass is levels[0].u, .v.
struct HornSchunckWork : MethodWork {
    std::vector<HornSchunckLevel> levels;
    // The iterations on the build's baseline instruction set even where
    // the processor has AVX2 (the same bits either way: the tests check).
    bool plain = false;
    const DoublePlane& u() const { return levels.front().u; }
    const DoublePlane& v() const { return levels.front().v; }
};

// The flow T -> T + 1 of every pixel of t (t and t1 of one size, at least
// 2 x 2; params.alpha above 0, params.iterations at least 0) into work.u(), work.v().
void hornSchunck(LumaView t, LumaView t1, const HornSchunckParams& params, HornSchunckWork& work);
void hornSchunckPyramid(LumaView t, LumaView t1, const HornSchunckParams& params, HornSchunckWork& work);

// The registry's passes: the flow of the pair into the run's field, one
// sample per pixel (methods/dense_field.h).
void hornSchunckPass(WorkStore& w, const PassInput& in);
void hornSchunckPyramidPass(WorkStore& w, const PassInput& in);
