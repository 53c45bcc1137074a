// Vectors below the pixel in the quality measures: the prediction compares a
// block with its interpolated match, EPE uses the fractional vector; and on
// the demo's sub-pixel pair, quarter-pixel ES against whole-pixel ES.
#include "blocks/block_search.h"
#include "core/luma_interpolation.h"
#include "core/picture_luma.h"
#include "core/quality.h"
#include "demo/subpixel_sequence.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// T: a ramp of 10 a pixel in both rows; T + 1 at (3, 0) and (4, 0) holds 25
// and 36. The half sample of T at (2.5, 0) is
// (0 - 5*10 + 20*20 + 20*30 - 5*40 + 50 + 16) >> 5 = 25, at (3.5, 0) 35.
TEST(SubpelQuality, PredictionUsesTheInterpolatedMatchAndEpeTheFraction)
{
    LumaPlane t, t1;
    t.resize(8, 2);
    t1.resize(8, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) t.at(x, y) = t1.at(x, y) = uint8_t(10 * x);
    t1.at(3, 0) = 25;
    t1.at(4, 0) = 36;
    VectorField f;
    f.frameWidth = 8;
    f.frameHeight = 2;
    f.direction = MatchDirection::backward;
    f.subpel = 2;
    FieldSample s;
    s.x = 3;
    s.y = 0;
    s.mx = 2; // q = 2.5: motion 0.5 right
    s.my = 0;
    s.fracX = 2;
    s.cell = {3, 0, 2, 1};
    f.samples = {s};
    FlowTruth truth;
    truth.width = 8;
    truth.height = 2;
    truth.uv.assign(32, 0.0f);
    truth.uv[2 * 4] = 0.75f; // pixel (4, 0), the nearest to the match's centre 3.5: halves up
    const PassQuality q = measurePass(f, t.view(), t1.view(), &truth);
    EXPECT_EQ(q.pixels, 2);
    EXPECT_EQ(q.squaredError, 1u); // (25 - 25)^2 + (36 - 35)^2
    EXPECT_EQ(q.squaredErrorZero, uint64_t(5 * 5 + 4 * 4));
    ASSERT_EQ(q.truthSamples, 1);
    EXPECT_DOUBLE_EQ(q.meanEpe(), 0.25);
}

struct Pass {
    PassQuality all, inside;
};

// ES 16 x 16, +-7 on the pair (0, 1) of the sub-pixel demo at one precision;
// inside: the blocks whose true match lies within the frame (not the first
// row or column: the background comes from up and left of it).
Pass esPass(int subpel)
{
    LumaPlane t, t1;
    fillPictureLuma(subpixelFrame(0), t);
    fillPictureLuma(subpixelFrame(1), t1);
    const FlowTruth truth = subpixelTruth(0);
    VectorField f;
    searchBlocks(blockMethods()[0], t.view(), t1.view(), BlockParams{.block = 16, .range = 7, .subpel = subpel}, f);
    Pass p;
    p.all = measurePass(f, t.view(), t1.view(), &truth);
    std::erase_if(f.samples, [](const FieldSample& s) { return s.x == 0 || s.y == 0; });
    p.inside = measurePass(f, t.view(), t1.view(), &truth);
    return p;
}

TEST(SubpelQuality, QuarterPixelEsOnTheSubpixelDemo)
{
    const Pass whole = esPass(1), quarter = esPass(4);
    EXPECT_GE(whole.all.meanEpe(), 0.3);
    EXPECT_GE(quarter.all.psnr() - whole.all.psnr(), 3.0);
    EXPECT_LE(quarter.inside.meanEpe(), 0.1);
    // The first row and column cannot reach their match (up to 1.5 px
    // away outside the frame): over the whole frame EPE stays above 0.1.
    EXPECT_LE(quarter.all.meanEpe(), 0.15);
    EXPECT_LT(quarter.all.meanEpe(), whole.all.meanEpe() / 4);
}

} // namespace
