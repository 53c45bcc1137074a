// The dense measures on two tiny fields, against a plain loop over the
// comparisons worked out by hand: which pixel of T meets which estimate.
#include "core/dense_quality.h"

#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

namespace {

struct Comparison {
    double eu, ev, tu, tv;
    bool occluded;
};

// The measures written out once more, one comparison at a time.
struct Expected {
    double epe = 0, angle = 0, fl = 0, px1 = 0, px3 = 0, px5 = 0;
    int n = 0;
};
Expected plainLoop(const std::vector<Comparison>& comparisons, int onlyOccluded /* -1 all, 0 noc, 1 occ */)
{
    Expected x;
    for (const Comparison& c : comparisons) {
        if (onlyOccluded >= 0 && c.occluded != bool(onlyOccluded)) continue;
        const double e = std::hypot(c.eu - c.tu, c.ev - c.tv);
        double cosine = (c.eu * c.tu + c.ev * c.tv + 1) / (std::sqrt(c.eu * c.eu + c.ev * c.ev + 1) *
                                                           std::sqrt(c.tu * c.tu + c.tv * c.tv + 1));
        if (cosine > 1) cosine = 1;
        if (cosine < -1) cosine = -1;
        x.epe += e;
        x.angle += std::acos(cosine) * 180 / std::numbers::pi;
        x.fl += e > 3 && e > 0.05 * std::hypot(c.tu, c.tv);
        x.px1 += e < 1;
        x.px3 += e < 3;
        x.px5 += e < 5;
        ++x.n;
    }
    for (double* v : {&x.epe, &x.angle, &x.fl, &x.px1, &x.px3, &x.px5}) *v /= x.n;
    return x;
}

void expectSums(const DenseSums& s, const Expected& x)
{
    ASSERT_EQ(s.pixels, x.n);
    EXPECT_NEAR(s.meanEpe(), x.epe, 1e-12);
    EXPECT_NEAR(s.meanAngle(), x.angle, 1e-9);
    EXPECT_DOUBLE_EQ(s.share(&DenseSums::fl), x.fl);
    EXPECT_DOUBLE_EQ(s.share(&DenseSums::px1), x.px1);
    EXPECT_DOUBLE_EQ(s.share(&DenseSums::px3), x.px3);
    EXPECT_DOUBLE_EQ(s.share(&DenseSums::px5), x.px5);
}

FlowTruth truth4x2(std::initializer_list<std::pair<float, float>> uv)
{
    FlowTruth t;
    t.width = 4;
    t.height = 2;
    for (const auto& [u, v] : uv) t.uv.insert(t.uv.end(), {u, v});
    return t;
}

std::vector<uint8_t> mask4x2(std::initializer_list<int> set)
{
    std::vector<uint8_t> m(8, 0);
    for (int i : set) m[size_t(i)] = 1;
    return m;
}

FieldSample sample(int x, int y, int mx, int my, CellRect cell, int fracX = 0, int fracY = 0)
{
    FieldSample s;
    s.x = x, s.y = y, s.mx = mx, s.my = my, s.cell = cell;
    s.fracX = int8_t(fracX), s.fracY = int8_t(fracY);
    return s;
}

// The estimate (0, 1.5) against the same truth: the cosine comes out
// 3.25 / (sqrt(3.25) sqrt(3.25)) = 1 + 2^-52 in double, past the clamp.
constexpr float clampU = 0, clampV = 1.5f;

} // namespace

TEST(DenseQuality, ForwardFieldsComparePixelsOfTUnderTheirCells)
{
    VectorField f;
    f.frameWidth = 4, f.frameHeight = 2;
    f.direction = MatchDirection::forward;
    f.samples = {sample(0, 0, 0, 1, {0, 0, 1, 2}, 0, 2),      // motion (0, 1.5)
                 sample(1, 0, 1, 2, {1, 0, 3, 1}),            // (0, 2)
                 sample(1, 1, 2, 1, {1, 1, 1, 1})};           // (1, 0); (2, 1) and (3, 1) have none
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const FlowTruth truth = truth4x2({{clampU, clampV}, {nan, 0}, {0, 2}, {0, -1}, // (2, 0) masked
                                      {2e9f, 0}, {5, 0.5f}, {0, 0}, {1e9f, 0}});   // 1e9 is still known
    TruthMasks masks{mask4x2({3, 6}), mask4x2({2})};
    ASSERT_GT(3.25 / (std::sqrt(3.25) * std::sqrt(3.25)), 1.0); // the clamp is needed
    const DenseQuality q = measureDense(f, truth, masks);

    const std::vector<Comparison> by = {{0, 1.5, clampU, clampV, false},         // (0, 0)
                                        {0, 2, 0, -1, true},                      // (3, 0)
                                        {1, 0, 5, 0.5, false}};                   // (1, 1)
    expectSums(q[DenseRegion::all], plainLoop(by, -1));
    expectSums(q[DenseRegion::nonOccluded], plainLoop(by, 0));
    expectSums(q[DenseRegion::occluded], plainLoop(by, 1));
    // Worked by hand: EPE 0, 3 and sqrt(16.25); angles 0 (clamped),
    // acos(-1 / sqrt(10)) and acos(6 / sqrt(52.5)).
    EXPECT_NEAR(q[DenseRegion::all].meanEpe(), (3 + std::sqrt(16.25)) / 3, 1e-12);
    EXPECT_NEAR(q[DenseRegion::all].meanAngle(), (108.43494882292202 + 34.09812600530871) / 3, 1e-9);
    EXPECT_EQ(q[DenseRegion::all].fl, 1);  // only sqrt(16.25) > 3 and > 5 % of |(5, 0.5)|
    EXPECT_EQ(q[DenseRegion::all].px3, 1); // 3 is not below 3
    EXPECT_TRUE(q.occlusionMask);
    EXPECT_FALSE(q.backward);
    EXPECT_EQ(q.truthPixels, 5);
    EXPECT_EQ(q.estimated, 3);
    EXPECT_DOUBLE_EQ(q.density(), 0.6);
}

TEST(DenseQuality, BackwardBlocksCompareThePixelsOfTheirMatchInT)
{
    VectorField f;
    f.frameWidth = 4, f.frameHeight = 2;
    f.direction = MatchDirection::backward;
    f.samples = {sample(2, 0, 0, 0, {2, 0, 2, 2}),      // matched at x 0..1 of T: motion (2, 0)
                 sample(0, 0, 1, 0, {0, 0, 2, 2}, -2)}; // at x 1..2 (q = 0.5): motion (-0.5, 0)
    const FlowTruth truth = truth4x2({{2, 0}, {2, 0}, {-0.5f, 0}, {9, 9}, {2, 1}, {-0.5f, 0}, {7, 7}, {9, 9}});
    const DenseQuality q = measureDense(f, truth, {{}, mask4x2({6})});

    const std::vector<Comparison> by = {{2, 0, 2, 0, false},     {2, 0, 2, 0, false},   {2, 0, 2, 1, false},
                                        {2, 0, -0.5, 0, false},  {-0.5, 0, 2, 0, false}, {-0.5, 0, -0.5, 0, false},
                                        {-0.5, 0, -0.5, 0, false}};
    expectSums(q[DenseRegion::all], plainLoop(by, -1));
    EXPECT_EQ(q[DenseRegion::occluded].pixels, 0); // no occlusion mask
    EXPECT_FALSE(q.occlusionMask);
    EXPECT_TRUE(q.backward);
    EXPECT_EQ(q.coveredNever, 2);
    EXPECT_EQ(q.coveredOnce, 4);
    EXPECT_EQ(q.coveredMore, 2);
    EXPECT_EQ(q.truthPixels, 7);
    EXPECT_EQ(q.estimated, 5);
}

TEST(DenseQuality, FieldsBecomeFlowOfEveryPixel)
{
    VectorField f;
    f.frameWidth = 4, f.frameHeight = 2;
    f.samples = {sample(2, 0, 0, 1, {2, 0, 2, 2}, 1)};
    for (const MatchDirection d : {MatchDirection::forward, MatchDirection::backward}) {
        f.direction = d;
        const FlowTruth flow = fieldAsFlow(f);
        ASSERT_EQ(flow.uv.size(), 16u);
        double u, v;
        EXPECT_FALSE(flow.at(1, 1, u, v));
        EXPECT_EQ(flow.uv[2], 1e10f);
        ASSERT_TRUE(flow.at(3, 1, u, v));
        // q - p either way: forward the motion, backward the vector T + 1 -> T.
        EXPECT_EQ(u, -1.75);
        EXPECT_EQ(v, 1);
    }
}

TEST(DenseQuality, MasksAreReadFromPicturesOfTheFrameSize)
{
    QTemporaryDir dir;
    QImage occ(4, 2, QImage::Format_Grayscale8);
    occ.fill(0);
    occ.scanLine(1)[1] = 1; // any non-zero value is set, whatever the white level
    const std::string path = dir.filePath("occ.png").toStdString();
    ASSERT_TRUE(occ.save(QString::fromStdString(path)));
    QImage invalid(4, 2, QImage::Format_Grayscale16);
    invalid.fill(0);
    reinterpret_cast<uint16_t*>(invalid.scanLine(0))[2] = 1; // 16 bits: a 1 that 8 bits would round away
    const std::string invalidPath = dir.filePath("invalid.png").toStdString();
    ASSERT_TRUE(invalid.save(QString::fromStdString(invalidPath)));
    TruthMasks m = readTruthMasks(path, dir.filePath("none.png").toStdString(), 4, 2);
    EXPECT_EQ(m.occluded, mask4x2({5}));
    EXPECT_TRUE(m.invalid.empty());
    m = readTruthMasks(path, invalidPath, 4, 2);
    EXPECT_EQ(m.invalid, mask4x2({2}));
    EXPECT_THROW(readTruthMasks(path, "", 5, 2), std::exception);
}
