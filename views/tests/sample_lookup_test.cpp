#include "views/sample_lookup.h"

#include "field_builders.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct LookupCase {
    const char* what;
    int x, y, expected;
};

TEST(NearestSample, FindsTheCellUnderThePointerOrElseTheNearestPoint)
{
    // Samples at (4, 4), (12, 4), (20, 4), (4, 12), (12, 12), (20, 12); 8 x 8 cells.
    const VectorField field = gridField(3, 2, 8, 1, 0);
    const LookupCase cases[] = {
        {"on a sample point", 12, 4, 1},
        {"in a cell, nearer another point's column", 15, 3, 1},
        {"the cell's top-left corner", 16, 8, 5},
        {"the last pixel of a cell", 7, 15, 3},
        {"right of the grid", 100, 3, 2},
        {"below the grid", 5, 90, 3},
        {"before the grid", -40, -40, 0},
    };
    for (const LookupCase& c : cases) EXPECT_EQ(nearestSample(field, c.x, c.y), c.expected) << c.what;
}

TEST(NearestSample, BetweenSparseCellsTheNearestPointWins)
{
    VectorField field;
    field.samples = {sampleAt(10, 10, 0, 0, {8, 8, 5, 5}), sampleAt(20, 10, 0, 0, {18, 8, 5, 5})};
    EXPECT_EQ(nearestSample(field, 14, 10), 0);
    EXPECT_EQ(nearestSample(field, 16, 10), 1);
    EXPECT_EQ(nearestSample(field, 15, 10), 0); // a tie: the first in visiting order
}

TEST(NearestSample, OverlappingCellsGiveTheOneWithTheNearestPoint)
{
    VectorField field;
    field.samples = {sampleAt(3, 3, 0, 0, {0, 0, 7, 7}), sampleAt(5, 3, 0, 0, {2, 0, 7, 7})};
    EXPECT_EQ(nearestSample(field, 3, 2), 0);
    EXPECT_EQ(nearestSample(field, 5, 2), 1);
    EXPECT_EQ(nearestSample(VectorField{}, 3, 3), -1);
}

TEST(DescribeSample, NamesPointVectorCostPointsAndTruth)
{
    VectorField field;
    FieldSample s = sampleAt(12, 20, 3, -4, {10, 18, 5, 5});
    s.cost = 417;
    s.points = 25;
    field.samples = {s};
    EXPECT_EQ(describeSample(field, 0, std::make_pair(2.5, -4.0)),
              "point (12, 20) in T, match (15, 16) in T + 1\n"
              "motion T→T+1 (3, -4), length 5.00 px\n"
              "cost 417\n"
              "search points 25\n"
              "true motion T→T+1 (2.50, -4.00), end-point error 0.50 px");
}

TEST(DescribeSample, LeavesOutWhatTheMethodDoesNotKeep)
{
    VectorField field;
    field.direction = MatchDirection::backward;
    field.samples = {sampleAt(8, 8, -2, 0, {5, 5, 7, 7})};
    EXPECT_EQ(describeSample(field, 0),
              "point (8, 8) in T + 1, match (6, 8) in T\n"
              "vector T+1→T (-2, 0), length 2.00 px"); // as the CSV: match - point
    EXPECT_EQ(describeSample(field, 1), "");
    EXPECT_EQ(describeSample(field, -1), "");
}

TEST(DescribeSample, ARefinedMatchShowsItsFraction)
{
    VectorField field;
    field.direction = MatchDirection::backward;
    field.subpel = 4;
    FieldSample s = sampleAt(16, 16, -2, 0, {16, 16, 16, 16}); // q = (14.25, 16.5): motion (1.75, -0.5)
    s.fracX = 1;
    s.fracY = 2;
    field.samples = {s};
    EXPECT_EQ(describeSample(field, 0, std::make_pair(1.5, -0.5)),
              "point (16, 16) in T + 1, match (14.25, 16.5) in T\n"
              "vector T+1→T (-1.75, 0.5), length 1.82 px\n"
              "true motion T→T+1 (1.50, -0.50), end-point error 0.25 px");
}

// A dense flow's field: the hovered pixel's own sample, its float vector to
// a thousandth of a pixel, no cost or search points; a pixel without a
// motion (an imported result's unknown one) gives the nearest that has one.
TEST(DescribeSample, ADenseFlowsPixelShowsItsOwnFractionalVector)
{
    VectorField field;
    field.subpel = 0;
    field.frameWidth = field.dense.width = 5;
    field.frameHeight = field.dense.height = 4;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) field.dense.uv.insert(field.dense.uv.end(), {1 + 0.25f * float(x), -1 - 0.1f * float(y)});
    field.dense.uv[0] = field.dense.uv[1] = std::numeric_limits<float>::quiet_NaN();
    field.dense.known = 19;
    const int index = nearestSample(field, 3, 2);
    ASSERT_EQ(index, 2 * 5 + 3);
    EXPECT_EQ(describeSample(field, index, std::make_pair(1.75, -1.2)),
              "point (3, 2) in T, match (4.75, 0.8) in T + 1\n"
              "motion T→T+1 (1.75, -1.2), length 2.12 px\n"
              "true motion T→T+1 (1.75, -1.20), end-point error 0.00 px");
    EXPECT_EQ(nearestSample(field, 9, 1), 1 * 5 + 4); // beyond the frame: the nearest pixel
    EXPECT_EQ(nearestSample(field, 0, 0), 1);         // no motion there: the first of the nearest
    EXPECT_EQ(describeSample(field, 0), "");
}

} // namespace
