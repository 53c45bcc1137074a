// The quality measures on tiny hand-made frames and fields, the .flo files
// they read known motion from, and the demo's own known motion.
#include "core/exceptions.h"
#include "core/flow_truth.h"
#include "core/pass_metrics.h"
#include "core/pass_summary.h"
#include "core/picture_luma.h"
#include "core/quality.h"
#include "demo/demo_sequence.h"

#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

namespace {

LumaPlane plane(int w, int h, std::initializer_list<int> values)
{
    LumaPlane p;
    p.resize(w, h);
    size_t i = 0;
    for (int v : values) p.pixels[i++] = uint8_t(v);
    return p;
}

// Frame T: a 4 x 2 picture; frame T + 1 the same moved one pixel right, with
// a new column 0 of 100s.
const LumaPlane frameT = plane(4, 2, {10, 20, 30, 40, 50, 60, 70, 80});
const LumaPlane frameT1 = plane(4, 2, {100, 10, 20, 30, 100, 50, 60, 70});

VectorField forwardField(std::initializer_list<FieldSample> samples)
{
    VectorField f;
    f.frameWidth = 4;
    f.frameHeight = 2;
    f.samples = samples;
    return f;
}

TEST(Quality, PredictionComparesEachCellWithItsDisplacedTwinInsideTheFrame)
{
    // Cell columns 2..3 moved by (+1, 0): column 3's twin falls outside and is
    // left out; column 2 matches exactly. Cell column 0 unmoved: 10-100 and
    // 50-100, squared 8100 + 2500.
    const VectorField f = forwardField({{2, 0, 3, 0, true, -1, -1, {2, 0, 2, 2}}, {0, 0, 0, 0, false, -1, -1, {0, 0, 1, 2}}});
    const PassQuality q = measurePass(f, frameT.view(), frameT1.view(), nullptr);
    EXPECT_EQ(q.pixels, 2 + 2);
    EXPECT_EQ(q.squaredError, 8100u + 2500u);
    EXPECT_DOUBLE_EQ(q.psnr(), 10 * std::log10(255.0 * 255.0 / (10600.0 / 4)));
    // Zero motion over whole cells: columns 2, 3 against 20, 30 / 60, 70 (all
    // off by 10) and column 0 as before.
    EXPECT_EQ(q.pixelsZero, 4 + 2);
    EXPECT_EQ(q.squaredErrorZero, 4 * 100u + 10600u);
}

// The sums run eight pixels at a time where they can: random cells of every
// width, many at the frames' last rows and columns, against a plain loop.
TEST(Quality, SumsEqualAPlainLoopOverEveryPixel)
{
    std::mt19937 random(7);
    LumaPlane a, b;
    a.resize(61, 37);
    b.resize(61, 37);
    for (uint8_t& v : a.pixels) v = uint8_t(random());
    for (uint8_t& v : b.pixels) v = uint8_t(random());
    VectorField f = forwardField({});
    f.frameWidth = 61;
    f.frameHeight = 37;
    uint64_t expected = 0;
    int64_t pixels = 0;
    for (int i = 0; i < 2000; ++i) {
        const int w = 1 + int(random() % 33), h = 1 + int(random() % 9);
        const int x = int(random() % 61), y = int(random() % 37);
        const int mx = x + int(random() % 9) - 4, my = y + int(random() % 9) - 4;
        f.samples.push_back({x, y, mx, my, true, -1, -1, {x, y, w, h}});
        for (int py = y; py < y + h; ++py)
            for (int px = x; px < x + w; ++px) {
                const int qx = px + mx - x, qy = py + my - y;
                if (px >= 61 || py >= 37 || qx < 0 || qy < 0 || qx >= 61 || qy >= 37) continue;
                const int d = int(a.at(px, py)) - int(b.at(qx, qy));
                expected += uint64_t(d * d);
                ++pixels;
            }
    }
    const PassQuality q = measurePass(f, a.view(), b.view(), nullptr);
    EXPECT_EQ(q.pixels, pixels);
    EXPECT_EQ(q.squaredError, expected);
}

// Luma is made eight pixels at a time where it can: every colour there is,
// against the formula.
TEST(Quality, LumaOfEveryColourIsTheIntegerFormula)
{
    QImage all(4096, 4096, QImage::Format_RGB32);
    for (int y = 0; y < 4096; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(all.scanLine(y));
        for (int x = 0; x < 4096; ++x) row[x] = 0xFF000000u | uint32_t(y) << 12 | uint32_t(x);
    }
    LumaPlane luma;
    fillPictureLuma(all, luma);
    for (int y = 0; y < 4096; ++y)
        for (int x = 0; x < 4096; ++x) {
            const QRgb c = all.pixel(x, y);
            ASSERT_EQ(luma.at(x, y), lumaOf(qRed(c), qGreen(c), qBlue(c))) << x << ", " << y;
        }
    EXPECT_EQ(lumaOf(128, 128, 128), 128);
    EXPECT_EQ(lumaOf(255, 255, 255), 255);
}

TEST(Quality, BackwardFieldsPredictTheCurrentFrameFromTheReference)
{
    // A block of T + 1 at column 1 found at column 0 of T: an exact match.
    VectorField f = forwardField({{1, 0, 0, 0, true, -1, -1, {1, 0, 3, 2}}});
    f.direction = MatchDirection::backward;
    const PassQuality q = measurePass(f, frameT.view(), frameT1.view(), nullptr);
    EXPECT_EQ(q.pixels, 6);
    EXPECT_EQ(q.squaredError, 0u);
    EXPECT_EQ(q.psnr(), INFINITY);
    EXPECT_EQ(f.motionX(f.samples[0]), 1);
}

TEST(Quality, IdenticalFramesGiveInfiniteAndNoPixelsNoPsnr)
{
    const VectorField f = forwardField({{0, 0, 0, 0, false, -1, -1, {0, 0, 4, 2}}});
    const PassQuality q = measurePass(f, frameT.view(), frameT.view(), nullptr);
    EXPECT_EQ(q.psnr(), INFINITY);
    EXPECT_EQ(q.psnrZero(), INFINITY);
    EXPECT_EQ(formatMetric(q.psnr()), "inf");
    EXPECT_TRUE(std::isnan(measurePass(forwardField({}), frameT.view(), frameT.view(), nullptr).psnr()));
}

TEST(Quality, EndPointErrorAndOutliersOverTheSamplesWithKnownTruth)
{
    FlowTruth truth;
    truth.width = 4;
    truth.height = 2;
    truth.uv = {1, 0, 1, 0, 1, 0, 2e9f, 0, 1, 0, 1, 0, 100, 0, NAN, 0};
    // At (0,0) exact; at (1,0) (5, 0) against (1, 0): EPE 4, an outlier; at
    // (3,0) unknown; at (2,1) (97, 0) against (100, 0): EPE 3, not above 3;
    // at (3,1) not a number: unknown.
    const VectorField f = forwardField({{0, 0, 1, 0, true, -1, -1, {0, 0, 1, 1}},
                                        {1, 0, 6, 0, true, -1, -1, {1, 0, 1, 1}},
                                        {3, 0, 3, 0, false, -1, -1, {3, 0, 1, 1}},
                                        {2, 1, 99, 1, true, -1, -1, {2, 1, 1, 1}},
                                        {3, 1, 3, 1, false, -1, -1, {3, 1, 1, 1}}});
    const PassQuality q = measurePass(f, frameT.view(), frameT1.view(), &truth);
    EXPECT_EQ(q.truthSamples, 3);
    EXPECT_DOUBLE_EQ(q.meanEpe(), (0 + 4 + 3) / 3.0);
    EXPECT_DOUBLE_EQ(q.outlierShare(), 1 / 3.0);

    const PassMetrics m = summarisePass("x", f, q, 1.5);
    ASSERT_TRUE(m.epe && m.outliers);
    EXPECT_FALSE(m.points); // no sample counts its points
    EXPECT_EQ(metricsRow(m).substr(0, 6), "x,0,5,");
}

TEST(Quality, BackwardTruthIsTakenAtTheMatchedCellsCentreInFrameT)
{
    FlowTruth truth;
    truth.width = 4;
    truth.height = 2;
    truth.uv.assign(16, 0.0f);
    truth.uv[2 * (1 * 4 + 2)] = 2; // pixel (2, 1): motion (2, 0)
    // A 2 x 2 block at (2, 0) of T + 1 matched at (1, 0) of T: centre (2, 1).
    VectorField f = forwardField({{2, 0, 1, 0, true, -1, -1, {2, 0, 2, 2}}});
    f.direction = MatchDirection::backward;
    const PassQuality q = measurePass(f, frameT.view(), frameT1.view(), &truth);
    ASSERT_EQ(q.truthSamples, 1);
    EXPECT_DOUBLE_EQ(q.meanEpe(), 1.0); // motion (1, 0) against (2, 0)
}

class FlowFile : public testing::Test {
protected:
    std::string path(const char* name) const { return dir.path().toStdString() + "/" + name; }
    void writeBytes(const std::string& p, const std::string& bytes) const
    {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    static std::string header(float tag, int32_t w, int32_t h)
    {
        std::string b(12, '\0');
        std::memcpy(&b[0], &tag, 4);
        std::memcpy(&b[4], &w, 4);
        std::memcpy(&b[8], &h, 4);
        return b;
    }
    QTemporaryDir dir;
};

TEST_F(FlowFile, WrittenAndReadBack)
{
    FlowTruth t;
    t.width = 3;
    t.height = 2;
    t.uv = {1.5f, -2, 0, 0, 1e10f, 0, 7, 8, NAN, 1, -0.25f, 3};
    ASSERT_TRUE(writeFlowFile(path("a.flo"), t));
    const FlowTruth back = readFlowFile(path("a.flo"), 3, 2);
    double u, v;
    ASSERT_TRUE(back.at(0, 0, u, v));
    EXPECT_EQ(u, 1.5);
    EXPECT_EQ(v, -2);
    EXPECT_FALSE(back.at(2, 0, u, v)); // above 1e9: unknown
    EXPECT_FALSE(back.at(1, 1, u, v)); // not a number: unknown
    ASSERT_TRUE(back.at(2, 1, u, v));
    EXPECT_EQ(v, 3);
    EXPECT_FALSE(back.at(3, 0, u, v)); // outside
}

TEST_F(FlowFile, BadFilesAreRefusedByName)
{
    const std::string data(2 * 2 * 8, '\0');
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"tag.flo", header(1.0f, 2, 2) + data, "no .flo tag"},
        {"short-header.flo", header(202021.25f, 2, 2).substr(0, 7), "shorter than its header"},
        {"short.flo", header(202021.25f, 2, 2) + data.substr(1), "shorter than its size"},
        {"long.flo", header(202021.25f, 2, 2) + data + "x", "longer than its size"},
        {"size.flo", header(202021.25f, 2, 3) + data + std::string(16, '\0'), "it is 2 x 3, the frames 2 x 2"},
        {"huge.flo", header(202021.25f, 1 << 30, 1 << 30), "it is 1073741824 x 1073741824"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path(c.name), c.bytes);
        try {
            readFlowFile(path(c.name), 2, 2);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(path(c.name)), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(c.why), std::string::npos) << e.Message();
        }
    }
    EXPECT_THROW(readFlowFile(path("missing.flo"), 2, 2), EFOpenError);
}

TEST(DemoTruth, IsTheGeneratorsDocumentedMotion)
{
    const DemoMotion m;
    QTemporaryDir dir;
    ASSERT_TRUE(writeDemoSequence(dir.path().toStdString(), 3));
    const FlowTruth t = readFlowFile(dir.path().toStdString() + "/I (1).flo", 352, 288);
    const QPoint boxInFrame1 = m.boxStart + m.box;
    double u, v;
    ASSERT_TRUE(t.at(boxInFrame1.x(), boxInFrame1.y(), u, v));
    EXPECT_EQ(QPoint(int(u), int(v)), m.box);
    ASSERT_TRUE(t.at(boxInFrame1.x() - 1, boxInFrame1.y(), u, v));
    EXPECT_EQ(QPoint(int(u), int(v)), m.background);
    EXPECT_FALSE(QFile::exists(dir.path() + "/I (2).flo")); // no pair after the last frame
}

} // namespace
