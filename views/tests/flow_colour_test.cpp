#include "views/flow_colour.h"
#include "views/view_scale.h"
#include "views/view_colours.h"

#include "field_builders.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Direction {
    const char* name;
    double u, v;
    QRgb expected;
};

// Wheel entries worked out by hand from the six runs: right is the first
// entry (atan2(-0, -u) is -pi), left the third cyan-blue entry, down halfway
// between red-yellow entries 13 and 14, up halfway between blue-magenta
// entries 4 and 5; just above right is the last magenta-red entry
// (255, 0, 255 - 255 * 5 / 6).
const Direction directions[] = {
    {"right", 1, 0, qRgb(255, 0, 0)},
    {"just above right", 1, -1e-12, qRgb(255, 0, 43)},
    {"down", 0, 1, qRgb(255, 230, 0)},
    {"left", -1, 0, qRgb(0, 209, 255)},
    {"up", 0, -1, qRgb(88, 0, 255)},
};

TEST(FlowColour, KnownDirectionsAtFullLengthGiveTheWheelsHues)
{
    for (const Direction& d : directions) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(flowColour(d.u * 6, d.v * 6, 6), d.expected);
    }
}

TEST(FlowColour, ShorterVectorsArePalerTowardsWhite)
{
    // Half length: each channel c becomes 255 - (255 - c) / 2.
    EXPECT_EQ(flowColour(2, 0, 4), qRgb(255, 128, 128));
    EXPECT_EQ(flowColour(-2, 0, 4), qRgb(128, 232, 255));
    EXPECT_EQ(flowColour(0, 0, 4), qRgb(255, 255, 255));
    EXPECT_EQ(flowColour(0, 0, 0), qRgb(255, 255, 255));
}

TEST(FlowColour, BeyondTheNormalisationTheColourDarkens)
{
    EXPECT_EQ(flowColour(-10, 0, 5), qRgb(0, 157, 191));
}

TEST(FlowColourView, StillSceneStaysWhiteAndUncoveredPixelsKeepTheFormColour)
{
    const VectorField field = gridField(4, 3, 8, 0, 0);
    const QImage image = flowColourView(field, 64, 48);
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(64, 48));
    EXPECT_EQ(pixel(image, 0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(pixel(image, 31, 23), qRgb(255, 255, 255));
    EXPECT_EQ(pixel(image, 32, 0), formColour);
    EXPECT_EQ(pixel(image, 0, 24), formColour);
}

TEST(FlowColourView, CellsTakeTheirMotionsColourNormalisedToTheLongestVector)
{
    VectorField field = gridField(2, 1, 8, 0, 0);
    field.samples[0].mx += 5; // right, the longest
    field.samples[1].my -= 5; // up
    const QImage image = flowColourView(field, 96, 96);
    EXPECT_EQ(pixel(image, 3, 3), flowColour(5, 0, 5));
    EXPECT_EQ(pixel(image, 12, 5), flowColour(0, -5, 5));
}

TEST(FlowColourView, AWildVectorSaturatesInsteadOfBlankingTheRest)
{
    // Nineteen samples moving 2 px right, one 9,000 px: the robust scale is
    // the 4 px floor, the wild one takes the full red of its direction.
    VectorField field = gridField(10, 2, 8, 2, 0);
    field.samples[5].mx += 8998;
    EXPECT_EQ(robustViewScale(field), 4.0);
    const QImage image = flowColourView(field, 96, 96);
    EXPECT_EQ(pixel(image, 3, 3), flowColour(2, 0, 4));
    EXPECT_EQ(pixel(image, 5 * 8 + 3, 3), flowColour(4, 0, 4));
    // A run's scale is kept whatever the pass holds.
    EXPECT_EQ(pixel(flowColourView(field, 96, 96, 8), 3, 3), flowColour(2, 0, 8));
}

TEST(ViewScale, TheNinetyFifthPercentileOfTheLengthsAtLeastFourPixels)
{
    struct Case {
        int motion, wildSamples;
        double expected;
    };
    // Twenty samples of the motion, some of them 100 px.
    const Case cases[] = {{0, 0, 4}, {3, 0, 4}, {10, 0, 10}, {10, 1, 10}, {10, 2, 100}, {0, 20, 100}};
    for (const Case& c : cases) {
        VectorField field = gridField(10, 2, 8, c.motion, 0);
        for (int i = 0; i < c.wildSamples; ++i) field.samples[size_t(i)].mx += 100 - c.motion;
        EXPECT_EQ(robustViewScale(field), c.expected) << c.motion << " " << c.wildSamples;
    }
}

TEST(FlowColourView, BackwardFieldsShowTheMotionFromTToTPlusOne)
{
    VectorField field = gridField(1, 1, 8, 0, 0);
    field.direction = MatchDirection::backward;
    field.samples[0].mx -= 6; // q in T lies left of p in T + 1: the motion is to the right
    const QImage image = flowColourView(field, 96, 96);
    EXPECT_EQ(pixel(image, 2, 2), flowColour(6, 0, 6));
}

TEST(FlowColourView, TheLegendWheelSitsInTheBottomRightCorner)
{
    const QImage image = flowColourView(VectorField{}, 352, 288);
    // Radius 18, centred 22 px from the right and bottom edges.
    const int cx = 352 - 22, cy = 288 - 22;
    EXPECT_EQ(pixel(image, cx + 17, cy), flowColour(17, 0, 18));
    EXPECT_EQ(pixel(image, cx, cy - 17), flowColour(0, -17, 18));
    EXPECT_EQ(pixel(image, cx, cy), qRgb(255, 255, 255));
    EXPECT_EQ(pixel(image, 10, 10), formColour);
}

} // namespace
