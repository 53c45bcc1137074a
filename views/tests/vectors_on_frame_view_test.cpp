#include "views/vectors_on_frame_view.h"
#include "views/view_colours.h"

#include "field_builders.h"

#include <gtest/gtest.h>

namespace {

const QRgb dimmed100 = qRgb(85, 85, 85); // 40 + 0.45 * 100

TEST(VectorsOnFrameView, FrameIsDimmedAndPixelsBeyondItKeepTheFormColour)
{
    const LumaPlane frame = planeOf(40, 30, [](int, int) { return 100; });
    const QImage image = vectorsOnFrameView(VectorField{}, frame.view(), 50, 32);
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(pixel(image, 0, 0), dimmed100);
    EXPECT_EQ(pixel(image, 39, 29), dimmed100);
    EXPECT_EQ(pixel(image, 40, 0), formColour);
    EXPECT_EQ(pixel(image, 0, 30), formColour);
}

TEST(VectorsOnFrameView, ColourPictureIsShownByItsLuma)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(200, 100, 0)); // luma (59800 + 58700 + 500) / 1000 = 119
    const QImage image = vectorsOnFrameView(VectorField{}, picture, 4, 4);
    const int g = 40 + 119 * 45 / 100;
    EXPECT_EQ(pixel(image, 2, 2), qRgb(g, g, g));
}

// A 6 x 6 grid of the step, every sample moved by motion px to the right,
// and the figure expected of it.
struct GridCase {
    int step, motion, expected;
};

TEST(VectorsOnFrameView, ThinningKeepsArrowsApartByTheirLength)
{
    // The kept arrows are at least max(10, longest + 4) px apart.
    const GridCase cases[] = {{16, 0, 1}, {8, 0, 2}, {4, 0, 3}, {8, 12, 2}, {8, 20, 3}, {1, 0, 10}};
    for (const GridCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << ", motion " << c.motion);
        EXPECT_EQ(arrowThinning(gridField(6, 6, c.step, c.motion, 0)), c.expected);
    }
}

TEST(VectorsOnFrameView, ThinningFollowsTheGridStepNotTheCellSize)
{
    // NTSS-like: 5 x 5 cells on a step-8 grid are thinned as a step-8 grid.
    VectorField field = gridField(8, 8, 8, 0, 0);
    for (FieldSample& s : field.samples) s.cell = {s.x - 2, s.y - 2, 5, 5};
    EXPECT_EQ(arrowThinning(field), 2);
    const LumaPlane frame = planeOf(64, 64, [](int, int) { return 100; });
    const QImage image = vectorsOnFrameView(field, frame.view(), 64, 64);
    for (int x : {4, 20, 36, 52}) EXPECT_NE(pixel(image, x, 36), dimmed100) << x;
    for (int x : {12, 28, 44, 60}) EXPECT_EQ(pixel(image, x, 36), dimmed100) << x;
}

TEST(VectorsOnFrameView, ThinnedSamplesAreNotDrawn)
{
    const LumaPlane frame = planeOf(64, 16, [](int, int) { return 100; });
    const QImage image = vectorsOnFrameView(gridField(8, 2, 8, 0, 0), frame.view(), 64, 16);
    // Every second sample of a step-8 grid keeps a dot: x = 4, 20, 36, 52.
    for (int x : {4, 20, 36, 52}) EXPECT_NE(pixel(image, x, 4), dimmed100) << x;
    for (int x : {12, 28, 44, 60}) EXPECT_EQ(pixel(image, x, 4), dimmed100) << x;
    EXPECT_EQ(pixel(image, 4, 12), dimmed100);
}

TEST(VectorsOnFrameView, ArrowsRunFromPToQInTheColourOfTheirLength)
{
    const LumaPlane frame = planeOf(32, 16, [](int, int) { return 100; });
    const VectorField field = gridField(1, 1, 16, 12, 0);
    ASSERT_EQ(arrowScale(field), 1); // 12 px + 4 px fill the 16 px square
    const QImage image = vectorsOnFrameView(field, frame.view(), 32, 16);
    // The shaft from (8.5, 8.5) to (20.5, 8.5), red as the longest vector.
    EXPECT_EQ(pixel(image, 14, 8), lengthRampColour(1.0));
    EXPECT_EQ(pixel(image, 14, 4), dimmed100);
    EXPECT_EQ(pixel(image, 4, 8), dimmed100);
    EXPECT_NE(pixel(image, 19, 8), dimmed100); // the head
    EXPECT_EQ(pixel(image, 23, 8), dimmed100);
}

TEST(VectorsOnFrameView, ShortArrowsAreDrawnLargerToFillTheirSquare)
{
    // The largest whole s up to 8 with s * scale + 4 within the square, the
    // scale being at least 4 px.
    const GridCase cases[] = {{16, 12, 1}, {16, 2, 3}, {16, 1, 3}, {32, 12, 2}, {16, 0, 1}, {8, 20, 1}, {64, 4, 8}};
    for (const GridCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << ", motion " << c.motion);
        EXPECT_EQ(arrowScale(gridField(6, 6, c.step, c.motion, 0)), c.expected);
    }
    // Motion 2 on a 32 px square: drawn 7 times as long, to (30.5, 16.5), in
    // the colour of 2 px (half the ramp's 4 px).
    const LumaPlane frame = planeOf(64, 32, [](int, int) { return 100; });
    const QImage image = vectorsOnFrameView(gridField(1, 1, 32, 2, 0), frame.view(), 64, 32);
    EXPECT_EQ(pixel(image, 24, 16), lengthRampColour(0.5));
    EXPECT_NE(pixel(image, 29, 16), dimmed100);
    EXPECT_EQ(pixel(image, 33, 16), dimmed100);
}

TEST(VectorsOnFrameView, ARunsScaleIsKeptAndLongerVectorsSaturate)
{
    const LumaPlane frame = planeOf(64, 32, [](int, int) { return 100; });
    // A 40 px vector under an 8 px scale: drawn 8 px long at factor 3 (on a
    // 32 px square: to 16.5 + 24), red; nothing beyond.
    const VectorField field = gridField(1, 1, 32, 40, 0);
    EXPECT_EQ(arrowScale(field, 8), 3);
    const QImage image = vectorsOnFrameView(field, frame.view(), 64, 32, 8);
    EXPECT_EQ(pixel(image, 24, 16), lengthRampColour(1.0));
    EXPECT_EQ(pixel(image, 46, 16), dimmed100);
}

TEST(VectorsOnFrameView, LengthRampRunsFromCyanThroughYellowToRed)
{
    EXPECT_EQ(lengthRampColour(0), qRgb(0x40, 0xC8, 0xFF));
    EXPECT_EQ(lengthRampColour(0.5), qRgb(0xFF, 0xE0, 0x40));
    EXPECT_EQ(lengthRampColour(1), qRgb(0xFF, 0x40, 0x40));
    EXPECT_EQ(lengthRampColour(7), qRgb(0xFF, 0x40, 0x40));
}

// Shown smaller (the report's pictures), the arrows keep their size on the
// screen: at least 18 screen px apart, drawn longer to fill the square; 1:1
// the window's layout holds.
TEST(VectorsOnFrameView, ShownSmallerTheArrowsAreLaidOutForTheScreen)
{
    const VectorField field = gridField(44, 36, 8, 2, 1); // DS-like: 2 px motion on an 8 px grid
    const ArrowLayout window = arrowLayout(field, 4, 1);
    EXPECT_EQ(window.square, 16); // max(10, 4 + 4) rounded up to the grid
    for (const double display : {0.59, 0.3, 0.17}) {
        SCOPED_TRACE(display);
        const ArrowLayout small = arrowLayout(field, 4, display);
        EXPECT_GE(small.square * display, 18);
        EXPECT_LT(small.square * display, 18 + 8 * display); // the grid's next step, no more
        EXPECT_GE(small.scale, window.scale);
    }
    const LumaPlane frame = planeOf(352, 288, [](int, int) { return 100; });
    EXPECT_EQ(vectorsOnFrameView(field, frame.view(), 352, 288, 4, 1), vectorsOnFrameView(field, frame.view(), 352, 288, 4));
}

} // namespace
