// Samples between pixels and the refinement below the pixel.
//
// The reference here is written from the standard's text, independently of
// core/luma_interpolation.h: the frame padded by repeating its border, the
// centre sample j through the horizontal intermediates (the library goes
// through the vertical ones; the standard says both give the same j), and a
// quarter sample as the average of the two nearest samples on the half-pixel
// grid that are integer or half samples in its row or column, or, on a
// diagonal, the two half samples b/h/m/s type among its four corners.
#include "blocks/block_methods.h"
#include "blocks/subpel_refine.h"
#include "blocks/tests/frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

int clip255(int v) { return std::clamp(v, 0, 255); }

struct Reference {
    const LumaPlane& f;

    int G(int x, int y) const { return f.at(std::clamp(x, 0, f.width - 1), std::clamp(y, 0, f.height - 1)); }
    static int six(const int* v) { return v[0] - 5 * v[1] + 20 * v[2] + 20 * v[3] - 5 * v[4] + v[5]; }
    int b1(int x, int y) const
    {
        int v[6];
        for (int t = 0; t < 6; ++t) v[t] = G(x - 2 + t, y);
        return six(v);
    }
    int b(int x, int y) const { return clip255((b1(x, y) + 16) >> 5); }
    int h(int x, int y) const
    {
        int v[6];
        for (int t = 0; t < 6; ++t) v[t] = G(x, y - 2 + t);
        return clip255((six(v) + 16) >> 5);
    }
    int j(int x, int y) const
    {
        int v[6];
        for (int t = 0; t < 6; ++t) v[t] = b1(x, y - 2 + t);
        return clip255((six(v) + 512) >> 10);
    }
    // A sample of the half-pixel grid, in halves.
    int half(int hx, int hy) const
    {
        const int x = hx >> 1, y = hy >> 1;
        if (hx % 2 == 0 && hy % 2 == 0) return G(x, y);
        if (hy % 2 == 0) return b(x, y);
        if (hx % 2 == 0) return h(x, y);
        return j(x, y);
    }
    // A sample at quarter position (qx, qy) >= 0.
    int at(int qx, int qy) const
    {
        if (qx % 2 == 0 && qy % 2 == 0) return half(qx / 2, qy / 2);
        if (qy % 2 == 0) return (half(qx / 2, qy / 2) + half(qx / 2 + 1, qy / 2) + 1) >> 1;
        if (qx % 2 == 0) return (half(qx / 2, qy / 2) + half(qx / 2, qy / 2 + 1) + 1) >> 1;
        int sum = 0, n = 0;
        for (int cy : {qy - 1, qy + 1})
            for (int cx : {qx - 1, qx + 1})
                if ((cx / 2 + cy / 2) % 2 == 1) { // exactly one coordinate odd in halves: b or h type
                    sum += half(cx / 2, cy / 2);
                    ++n;
                }
        EXPECT_EQ(n, 2);
        return (sum + 1) >> 1;
    }
};

int libraryAt(HalfSamplePlanes& planes, int qx, int qy)
{
    uint8_t out = 0;
    interpolateBlock(planes, qx, qy, 1, 1, &out, 1);
    return out;
}

// A zero frame with one bright pixel at (3, 3): the filter's taps one by one.
TEST(LumaInterpolation, WorkedValuesOfAnImpulse)
{
    LumaPlane f = flatPlane(8, 8, 0);
    f.at(3, 3) = 255;
    HalfSamplePlanes planes;
    planes.setFrame(f.view());
    struct Worked {
        int qx, qy, value;
        const char* why;
    } const worked[] = {
        {10, 12, 159, "b: (20 * 255 + 16) >> 5"},
        {6, 12, 0, "b two left: -5 * 255 clipped to 0"},
        {14, 12, 159, "b right of it: the same tap from the other side"},
        {18, 12, 0, "b two right: -5 * 255 clipped"},
        {2, 12, 8, "b three left: (255 + 16) >> 5"},
        {12, 10, 159, "h: the same down the column"},
        {10, 10, 100, "j: (20 * 20 * 255 + 512) >> 10 from unrounded sums (99 if rounded first)"},
        {9, 12, 80, "a: (G 0 + b 159 + 1) >> 1"},
        {11, 12, 207, "c: (H 255 + b 159 + 1) >> 1"},
        {11, 11, 159, "r: (m 159 + s 159 + 1) >> 1"},
        {11, 9, 80, "g: (b 0 + m 159 + 1) >> 1"},
        {9, 9, 0, "e: (b 0 + h 0 + 1) >> 1 (both two pixels away)"},
        {11, 10, 130, "k: (j 100 + m 159 + 1) >> 1"},
    };
    const Reference ref{f};
    for (const Worked& w : worked) {
        EXPECT_EQ(libraryAt(planes, w.qx, w.qy), w.value) << w.why;
        EXPECT_EQ(ref.at(w.qx, w.qy), w.value) << w.why;
    }
}

// Every quarter position of small random frames, edges included, on every
// path the processor has (45 across: sixteen, eight and one at a time in a
// row; 1 across: the border alone), and a linear ramp, which the filter
// keeps (its taps sum to 32).
TEST(LumaInterpolation, EveryQuarterPositionMatchesTheStandardsEquations)
{
    for (const auto path : {HalfSamplePlanes::Path::sse2, HalfSamplePlanes::Path::avx2}) {
        if (!HalfSamplePlanes::available(path)) continue;
        for (const auto& [w, h, seed] :
             {std::tuple{13, 11, 1u}, std::tuple{6, 6, 2u}, std::tuple{1, 7, 3u}, std::tuple{45, 19, 4u}}) {
            const LumaPlane f = randomPlane(w, h, seed);
            HalfSamplePlanes planes(path);
            planes.setFrame(f.view());
            const Reference ref{f};
            for (int qy = 0; qy <= 4 * (h - 1); ++qy)
                for (int qx = 0; qx <= 4 * (w - 1); ++qx)
                    ASSERT_EQ(libraryAt(planes, qx, qy), ref.at(qx, qy))
                        << w << "x" << h << " at " << qx << "," << qy << (path == HalfSamplePlanes::Path::avx2 ? " (AVX2)" : "");
        }
    }
    LumaPlane ramp(flatPlane(16, 4, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x) ramp.at(x, y) = uint8_t(10 * x);
    HalfSamplePlanes planes;
    planes.setFrame(ramp.view());
    EXPECT_EQ(libraryAt(planes, 4 * 5 + 2, 4), 55); // (x + ½) on 10 x, away from the edges
    EXPECT_EQ(libraryAt(planes, 4 * 5 + 1, 0), 53); // (50 + 55 + 1) >> 1
}

// The refinement by the plain loop: the sample function above, the integer
// match given, the neighbours in their order, strictly smaller wins.
struct Plain {
    int qx, qy;
    uint32_t cost;
    int points;
};
Plain plainRefine(const Reference& ref, const LumaPlane& cur, int x, int y, int block, int range, int subpel,
                  BlockMatch integer, int points)
{
    auto sad = [&](int qx, int qy) {
        uint32_t s = 0;
        for (int r = 0; r < block; ++r)
            for (int c = 0; c < block; ++c) s += uint32_t(std::abs(cur.at(x + c, y + r) - ref.at(qx + 4 * c, qy + 4 * r)));
        return s;
    };
    Plain best{4 * integer.d.dx, 4 * integer.d.dy, uint32_t(integer.cost), points};
    for (int step = 2; step >= (subpel == 4 ? 1 : 2); --step) {
        const Plain centre = best;
        for (int oy = -1; oy <= 1; ++oy)
            for (int ox = -1; ox <= 1; ++ox) {
                if (!ox && !oy) continue;
                const int vx = centre.qx + step * ox, vy = centre.qy + step * oy;
                const int qx = 4 * x + vx, qy = 4 * y + vy;
                if (qx < 0 || qy < 0 || qx > 4 * (cur.width - block) || qy > 4 * (cur.height - block) ||
                    std::abs(vx) > 4 * range || std::abs(vy) > 4 * range)
                    continue;
                ++best.points;
                const uint32_t c = sad(qx, qy);
                if (c < best.cost) best = {vx, vy, c, best.points};
            }
    }
    return best;
}

// Every method, both precisions and every cost path against the plain loop
// on the integer result of the same method: vectors, fractions, costs and
// points. Random frames put matches at the window's and the frame's edges;
// in the third pair the top 16 rows stand still (exact matches, nothing
// refined there) above rows that moved sideways, whose refinement reads the
// row above them. The half-sample planes are lent
// holding every sample of another reference, as a run's hold the last
// pass's: a read of a sample the pass did not make would show.
TEST(SubpelRefinement, MatchesThePlainLoopForEveryMethodAndPath)
{
    const LumaPlane t = texturedPlane(72, 56, 5), t1 = movedPlane(t, 2, -1, 6, 3);
    const LumaPlane r = randomPlane(72, 56, 7), r1 = randomPlane(72, 56, 8);
    const LumaPlane s = texturedPlane(72, 56, 9);
    LumaPlane s1 = movedPlane(s, 2, 0, 6, 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 72; ++x) s1.at(x, y) = s.at(x, y);
    struct Pair {
        const LumaPlane &ref, &cur, &otherRef;
    } const pairs[] = {{t, t1, r}, {r, r1, t}, {s, s1, r}};
    HalfSamplePlanes planes;
    for (const auto& [ref, cur, otherRef] : pairs) {
        const Reference interpolated{ref};
        for (const BlockMethod& method : blockMethods())
            for (const int subpel : {2, 4})
                for (const SadPath path : {SadPath::scalar, SadPath::sse2, SadPath::avx2}) {
                    if (!sadPathAvailable(path)) continue;
                    const BlockParams integerParams{.block = 8, .range = 3, .subpel = 1},
                        params{.block = 8, .range = 3, .subpel = subpel};
                    VectorField whole, refined;
                    searchBlocks(method, ref.view(), cur.view(), integerParams, whole, path);
                    planes.setFrame(otherRef.view());
                    planes.makeAll();
                    searchBlocks(method, ref.view(), cur.view(), params, refined, path, nullptr, &planes);
                    ASSERT_EQ(refined.subpel, subpel);
                    for (size_t i = 0; i < whole.samples.size(); ++i) {
                        const FieldSample& w = whole.samples[i];
                        const FieldSample& s = refined.samples[i];
                        const BlockMatch integer{{w.mx - w.x, w.my - w.y}, double(w.cost)};
                        const Plain p = plainRefine(interpolated, cur, w.x, w.y, 8, 3, subpel, integer, w.points);
                        const auto where = ::testing::Message() << method.key << " subpel " << subpel << " "
                                                                << sadPathName(path) << " block " << w.x << "," << w.y;
                        ASSERT_EQ(4 * (s.mx - s.x) + s.fracX, p.qx) << where;
                        ASSERT_EQ(4 * (s.my - s.y) + s.fracY, p.qy) << where;
                        ASSERT_TRUE(s.fracX >= 0 && s.fracX < 4 && s.fracX % (4 / subpel) == 0 && s.fracY >= 0 && s.fracY < 4 &&
                                    s.fracY % (4 / subpel) == 0) << where;
                        ASSERT_EQ(s.cost, p.cost) << where;
                        ASSERT_EQ(s.points, p.points) << where;
                    }
                }
    }
}

// A smooth picture shifted by a whole number of quarter pixels is found at
// the shift (the interpolated block then differs from the true one only by
// rounding), and whole runs keep fraction 0.
TEST(SubpelRefinement, FindsAQuarterPixelShiftOfASmoothPicture)
{
    // Waves long enough that the 6-tap filter reproduces them almost exactly.
    auto wave = [](double x, double y) {
        return 128 + 50 * std::sin(x * 0.21 + y * 0.05) + 40 * std::cos(y * 0.17 - x * 0.07);
    };
    LumaPlane ref(flatPlane(96, 80, 0)), cur(flatPlane(96, 80, 0));
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 96; ++x) {
            ref.at(x, y) = uint8_t(std::lround(wave(x, y)));
            cur.at(x, y) = uint8_t(std::lround(wave(x - 1.25, y + 0.75))); // moved by (1.25, -0.75)
        }
    VectorField field;
    searchBlocks(blockMethods()[0], ref.view(), cur.view(), BlockParams{.block = 16, .range = 4, .subpel = 4}, field);
    // Blocks whose true match lies inside the frame: not the first column
    // (x - 1.25 < 0), not the last row (y + 0.75 > 80 - 16).
    int found = 0, inside = 0;
    for (const FieldSample& s : field.samples) {
        if (s.x == 0 || s.y == 64) continue;
        ++inside;
        found += field.motionX(s) == 1.25 && field.motionY(s) == -0.75;
    }
    EXPECT_EQ(inside, 20);
    EXPECT_EQ(found, inside);
    searchBlocks(blockMethods()[0], ref.view(), cur.view(), BlockParams{.block = 16, .range = 4, .subpel = 1}, field);
    for (const FieldSample& s : field.samples) EXPECT_TRUE(s.fracX == 0 && s.fracY == 0);
    EXPECT_EQ(field.subpel, 1);
}

} // namespace
