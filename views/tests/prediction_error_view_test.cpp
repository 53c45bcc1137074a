#include "views/prediction_error_view.h"
#include "views/view_colours.h"

#include "field_builders.h"

#include <gtest/gtest.h>
#include <tuple>
#include <limits>

namespace {

QRgb grey(int value)
{
    return qRgb(value, value, value);
}

// Frame T holds 10 x + y; frame T + 1 is T moved one pixel right, with one
// bright pixel at (5, 1).
class PredictionErrorPair : public ::testing::Test {
protected:
    LumaPlane t = planeOf(8, 8, [](int x, int y) { return 10 * x + y; });
    LumaPlane t1 = planeOf(8, 8, [](int x, int y) { return x == 5 && y == 1 ? 200 : 10 * (x - 1) + y + 10 * (x == 0); });
};

TEST_F(PredictionErrorPair, ForwardCellsCompareTWithTheDisplacedCellOfTPlusOne)
{
    VectorField field;
    field.samples = {
        sampleAt(2, 2, 1, 0, {0, 0, 4, 4}), // the true motion: no error
        sampleAt(6, 2, 0, 0, {4, 0, 4, 4}), // no motion: 10 everywhere, 149 at the bright pixel
        sampleAt(6, 6, 2, 0, {4, 4, 4, 4}), // two right: the right half's twin is outside
    };
    const QImage image = predictionErrorView(field, t.view(), t1.view(), 8, 8);
    const QRgb f = formColour;
    const QRgb expected[8][8] = {
        {grey(0), grey(0), grey(0), grey(0), grey(40), grey(40), grey(40), grey(40)},
        {grey(0), grey(0), grey(0), grey(0), grey(40), grey(255), grey(40), grey(40)},
        {grey(0), grey(0), grey(0), grey(0), grey(40), grey(40), grey(40), grey(40)},
        {grey(0), grey(0), grey(0), grey(0), grey(40), grey(40), grey(40), grey(40)},
        {f, f, f, f, grey(40), grey(40), f, f},
        {f, f, f, f, grey(40), grey(40), f, f},
        {f, f, f, f, grey(40), grey(40), f, f},
        {f, f, f, f, grey(40), grey(40), f, f},
    };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel(image, x, y), expected[y][x]) << "at " << x << ", " << y;
}

TEST_F(PredictionErrorPair, BackwardCellsLieInTPlusOneAndCompareWithTheirMatchInT)
{
    VectorField field;
    field.direction = MatchDirection::backward;
    field.samples = {
        sampleAt(5, 5, -1, 0, {4, 4, 4, 4}), // matched one left in T: the true motion
        sampleAt(1, 5, 5, 0, {0, 4, 4, 4}),  // five right in T: off by 50 and 60, then outside
    };
    const QImage image = predictionErrorView(field, t.view(), t1.view(), 8, 8);
    for (int y = 4; y < 8; ++y) {
        for (int x = 4; x < 8; ++x) EXPECT_EQ(pixel(image, x, y), grey(0)) << "at " << x << ", " << y;
        EXPECT_EQ(pixel(image, 0, y), grey(200));
        EXPECT_EQ(pixel(image, 2, y), grey(240));
        EXPECT_EQ(pixel(image, 3, y), formColour);
    }
    EXPECT_EQ(pixel(image, 0, 0), formColour);
}

TEST_F(PredictionErrorPair, CellsBeyondThePictureOrTheFramesAreClipped)
{
    VectorField field;
    field.samples = {sampleAt(6, 6, 0, 0, {4, 4, 12, 12}), sampleAt(-3, -3, 0, 0, {-6, -6, 8, 8})};
    const QImage small = predictionErrorView(field, t.view(), t1.view(), 6, 6);
    EXPECT_EQ(small.size(), QSize(6, 6));
    EXPECT_EQ(pixel(small, 5, 5), grey(40));
    EXPECT_EQ(pixel(small, 1, 1), grey(40));
    EXPECT_EQ(pixel(small, 3, 3), formColour);
    const QImage large = predictionErrorView(field, t.view(), t1.view(), 12, 12);
    EXPECT_EQ(pixel(large, 7, 7), grey(40));
    EXPECT_EQ(pixel(large, 9, 9), formColour);
}

// A dense flow's pixels against T + 1 at x + flow by bilinear interpolation:
// T + 1 is 10 (x - 1) + y, so half a pixel right of the true motion is 5
// grey levels off (20 after the gain), a quarter 2.5 (10); a match past the
// last column keeps the form colour.
TEST_F(PredictionErrorPair, DenseFieldsCompareWithTheBilinearMatch)
{
    VectorField field;
    field.subpel = 0;
    field.frameWidth = field.frameHeight = field.dense.width = field.dense.height = 8;
    field.dense.uv.assign(2 * 8 * 8, std::numeric_limits<float>::quiet_NaN()); // no motion but these
    for (const auto& [x, y, u] : {std::tuple{2, 2, 1.0f}, {3, 2, 1.5f}, {4, 2, 1.25f}, {5, 3, 2.25f}, {6, 3, 1.5f}}) {
        field.dense.uv[2 * size_t(8 * y + x)] = u;
        field.dense.uv[2 * size_t(8 * y + x) + 1] = 0;
        ++field.dense.known;
    }
    const QImage image = predictionErrorView(field, t.view(), t1.view(), 8, 8);
    EXPECT_EQ(pixel(image, 2, 2), grey(0));
    EXPECT_EQ(pixel(image, 3, 2), grey(20));
    EXPECT_EQ(pixel(image, 4, 2), grey(10));
    EXPECT_EQ(pixel(image, 5, 3), formColour); // 7.25: past the last column
    EXPECT_EQ(pixel(image, 6, 3), formColour);
    EXPECT_EQ(pixel(image, 0, 0), formColour); // no motion
}

} // namespace
