// The statistics in the window's exact arithmetic: float storage, extended
// intermediates, the labels' quotients unrounded.
#include "presentation/float_text.h"
#include "engine/pass_statistics.h"

#include <QPoint>

#include <cmath>

#include <gtest/gtest.h>

namespace {

TEST(Statistics, ClassifiesByCityBlockLength)
{
    const std::pair<QPoint, bool> cases[] = {{{0, 0}, true},  {{1, 1}, true},  {{2, 0}, true},    {{0, -2}, true},
                                             {{3, 0}, false}, {{2, 1}, false}, {{-3, -3}, false}, {{-1, -2}, false}};
    for (const auto& [d, center] : cases) {
        RunTotals s{};
        classifyVector(s, {50, 60, 50 + d.x(), 60 + d.y()});
        EXPECT_EQ(s.centerCount, center ? 1 : 0) << d.x() << "," << d.y();
        EXPECT_EQ(s.noncenterCount, center ? 0 : 1);
    }
}

TEST(Statistics, LengthsAccumulateInExtendedPrecisionAndAreStoredAsFloat)
{
    RunTotals s{};
    addDrawnDistance(s, {10, 10, 13, 14});
    EXPECT_EQ(s.frameDistance, 5.0f);

    s.frameDistance = 0;
    float expected = 0;
    for (int i = 0; i < 1000; ++i) {
        addDrawnDistance(s, {10, 10, 11, 11});
        expected = float((long double)expected + sqrtl(2.0L));
    }
    EXPECT_EQ(s.frameDistance, expected);
    EXPECT_NE(s.frameDistance, float(1000 * std::sqrt(2.0))); // float rounding at every step shows
}

TEST(Statistics, FrameStatisticsAreTheQuotientsUnroundedAndAddToTheTotals)
{
    RunTotals s{};
    s.searchPointCount = 96600;
    s.sampleCount = 3864;
    s.frameDistance = 1000.5f;
    s.distanceTotal = 0.1f;
    const PassStatistics p = frameStatistics(s);
    EXPECT_EQ(FloatToStr(p.searchFrequency), "25");
    EXPECT_EQ(p.distancePerFrame, 1000.5L / 3864);
    EXPECT_EQ(FloatToStr(p.distancePerFrame), "0.258928571428571");
    EXPECT_EQ(s.frequencyTotal, 25.0f);
    EXPECT_EQ(s.distanceTotal, float((long double)0.1f + 1000.5L / 3864));
}

} // namespace
