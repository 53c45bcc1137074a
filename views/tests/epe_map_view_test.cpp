#include "views/epe_map_view.h"

#include "core/dense_quality.h"
#include "field_builders.h"
#include "views/flow_colour.h"
#include "views/view_colours.h"
#include "views/view_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

FlowTruth uniformTruth(int width, int height, float u, float v)
{
    FlowTruth t{width, height, {}};
    for (int i = 0; i < width * height; ++i) t.uv.insert(t.uv.end(), {u, v});
    return t;
}

// Pixels clear of the colour bar in the bottom-right corner.
bool clearOfBar(const QImage& image, int x, int y)
{
    return x < image.width() - std::min(100, image.width() / 3) - 8 || y < image.height() - 20;
}

// A field equal to the truth is black (0 px) everywhere; a known error is
// that error's colour; the ramp holds at its end.
TEST(EpeMap, AFieldEqualToTheTruthIsZeroColourAndAKnownErrorItsColour)
{
    const VectorField field = gridField(44, 36, 8, 3, 1); // motion (3, 1) over the whole 352 x 288
    const struct {
        float u, v;
        double epe;
    } cases[] = {{3, 1, 0}, {0, 1, 3}, {3, -2, 3}, {0, -3, 5}, {-30, 1, 33}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.epe);
        const FlowTruth truth = uniformTruth(352, 288, c.u, c.v);
        const QImage map = epeMapView(field, &truth, 352, 288);
        const QRgb expected = epeColour(c.epe);
        int off = 0;
        for (int y = 0; y < 288; ++y)
            for (int x = 0; x < 352; ++x) off += clearOfBar(map, x, y) && pixel(map, x, y) != expected;
        EXPECT_EQ(off, 0);
    }
    EXPECT_EQ(epeColour(0), qRgb(0, 0, 4));
    EXPECT_EQ(epeColour(epeMapRange), epeColour(40));
    EXPECT_EQ(epeColour(epeMapRange / 2), qRgb(188, 55, 84));
}

// Where the truth is unknown, or no cell gives the pixel a motion, the map
// keeps the form colour; without a truth all of it.
TEST(EpeMap, PixelsWithoutTruthOrEstimateKeepTheFormColour)
{
    VectorField field = gridField(4, 3, 8, 0, 0, 40, 30); // cells cover 32 x 24 of 40 x 30
    FlowTruth truth = uniformTruth(40, 30, 0, 0);
    truth.uv[2 * (5 * 40 + 6)] = 1e10f; // (6, 5) unknown
    const QImage map = epeMapView(field, &truth, 40, 30);
    EXPECT_EQ(pixel(map, 6, 5), formColour);
    EXPECT_EQ(pixel(map, 7, 5), epeColour(0));
    EXPECT_EQ(pixel(map, 35, 5), formColour); // beyond the cells
    const QImage none = epeMapView(field, nullptr, 40, 30);
    EXPECT_EQ(none.pixel(7, 5) | 0xFF000000u, formColour);
}

// The map and its hover take each pixel's estimate as the dense measures do:
// a forward cell's pixels in T; a backward block's match in T (its cell moved
// by q - p) with the block's motion T -> T + 1. Their mean error over the
// pixels is then the dense EPE.
TEST(EpeMap, FollowsTheDenseMeasuresConventionForBothDirections)
{
    for (const MatchDirection direction : {MatchDirection::forward, MatchDirection::backward}) {
        SCOPED_TRACE(direction == MatchDirection::forward ? "forward" : "backward");
        VectorField field = gridField(5, 4, 8, -3, 2, 40, 32);
        field.direction = direction;
        // Some vectors off by one (forward only: moved backward blocks would
        // overlap, which the dense measures count once for each).
        if (direction == MatchDirection::forward)
            for (size_t i = 0; i < field.samples.size(); i += 3) field.samples[i].mx += 1;
        FlowTruth truth = uniformTruth(40, 32, 0, 0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 40; ++x) {
                truth.uv[2 * size_t(y * 40 + x)] = float(x % 7) - 3;
                truth.uv[2 * size_t(y * 40 + x) + 1] = float(y % 3);
            }
        const QImage map = epeMapView(field, &truth, 40, 32);
        double sum = 0;
        int64_t counted = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 40; ++x) {
                const PixelError e = pixelError(field, truth, x, y);
                ASSERT_TRUE(e.truth);
                if (!e.estimate) {
                    if (clearOfBar(map, x, y)) EXPECT_EQ(pixel(map, x, y), formColour) << x << "," << y;
                    continue;
                }
                if (clearOfBar(map, x, y)) EXPECT_EQ(pixel(map, x, y), epeColour(e.epe)) << x << "," << y;
                sum += e.epe;
                ++counted;
            }
        const DenseQuality q = measureDense(field, truth, {});
        EXPECT_EQ(counted, q[DenseRegion::all].pixels);
        EXPECT_NEAR(sum / double(counted), q[DenseRegion::all].meanEpe(), 1e-9);
        // A backward field's blocks moved by (-3, 2) leave T's right columns and top rows bare.
        if (direction == MatchDirection::backward) {
            EXPECT_FALSE(pixelError(field, truth, 39, 10).estimate);
            EXPECT_FALSE(pixelError(field, truth, 10, 0).estimate);
        }
    }
}

// The truth's colours are the colours a method with that motion gets at the
// same scale; grey where the truth is unknown.
TEST(TruthColours, MatchTheFlowColoursOfTheSameMotion)
{
    const VectorField field = gridField(44, 36, 8, 3, -1);
    FlowTruth truth = uniformTruth(352, 288, 3, -1);
    truth.uv[2 * (10 * 352 + 10)] = NAN;
    const QImage colours = truthColourView(&truth, 352, 288, 6);
    const QImage methods = flowColourView(field, 352, 288, 6);
    EXPECT_EQ(pixel(colours, 100, 100), pixel(methods, 100, 100));
    EXPECT_EQ(pixel(colours, 100, 100), flowColour(3, -1, 6));
    EXPECT_EQ(pixel(colours, 10, 10), formColour);
    EXPECT_EQ(longestTruthMotion(truth), std::hypot(3.0, 1.0));
}

// The second panel's hover over the truth views: the pixel's truth, the
// estimate the map coloured it by and its error; what is missing, said.
TEST(EpeMap, HoverGivesThePixelsTruthEstimateAndError)
{
    const VectorField field = gridField(4, 3, 8, 2, 0, 40, 30);
    FlowTruth truth = uniformTruth(40, 30, 0.5f, -1);
    truth.uv[2 * (3 * 40 + 4) + 1] = 1e10f;
    const ViewRow& row = *findView("epe-map");
    ASSERT_TRUE(row.hover);
    const ViewInput in{field, {}, {}, 40, 30, 4, VectorDrawing::fromSampleToMatch, &truth};
    EXPECT_EQ(row.hover(in, 9, 2),
              "pixel (9, 2) of T: true motion (0.50, -1.00), estimate (2.00, 0.00), end-point error 1.80 px");
    EXPECT_EQ(row.hover(in, 4, 3), "pixel (4, 3) of T: no truth here");
    EXPECT_EQ(row.hover(in, 35, 3), "pixel (35, 3) of T: true motion (0.50, -1.00), no estimate");
    const ViewInput without{field, {}, {}, 40, 30, 4};
    EXPECT_EQ(row.hover(without, 9, 2), "pixel (9, 2) of T: no truth for this input");
    EXPECT_EQ(row.panelLines(without).first.rfind("No truth for this input", 0), 0u);
    EXPECT_EQ(findView("truth-colours")->panelLines(without).first.rfind("No truth for this input", 0), 0u);
}

} // namespace
