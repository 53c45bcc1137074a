// The searches of single samples on planes filled by hand: each method's
// slots, scan orders and tie rules.
#include "methods/methods.h"

#include <QPoint>

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The sample one search appends.
template <class Search, class... Args>
FieldSample searched(Search search, const Args&... args)
{
    std::vector<FieldSample> samples;
    search(args..., samples);
    return samples.at(0);
}

// One sample at (50, 50) whose reference colour is 1000; every position of
// frame T+1 costs 4000 unless a case gives it another cost.
class NtssSample : public testing::Test {
protected:
    ColourPlanes planes;
    FieldSample found;
    void SetUp() override { reset(); }
    // Every case of a table starts from this.
    void reset()
    {
        for (int32_t& v : planes.current->cell) v = 1000;
        for (int32_t& v : planes.next->cell) v = 5000;
        setCost(0, 0, 100);
    }
    void setCost(int dx, int dy, int cost) { planes.next->at(50 + dx, 50 + dy) = 1000 + cost; }
    QPoint search(int x = 50, int y = 50)
    {
        found = searched(ntssSearch, *planes.current, *planes.next, x, y);
        EXPECT_EQ(found.cost, std::abs(1000 - planes.next->at(found.mx, found.my)));
        return QPoint(found.mx - x, found.my - y);
    }
};

struct TieCase {
    QPoint a, b; // two first-step positions of equal least cost
    QPoint expected;
    int points;
};

TEST_F(NtssSample, FirstStepTiesFollowTheScanAndTheEdgeRecheck)
{
    const TieCase cases[] = {
        {{-3, -3}, {3, 3}, {3, 3}, 33}, {{3, 0}, {1, 0}, {1, 0}, 20},   {{1, -1}, {1, 1}, {1, 1}, 22},
        {{1, 0}, {-1, 1}, {1, 0}, 20},  {{0, -1}, {1, 1}, {0, -1}, 20}, {{0, 0}, {1, 0}, {0, 0}, 17},
    };
    for (const TieCase& c : cases) {
        reset();
        setCost(c.a.x(), c.a.y(), 10);
        setCost(c.b.x(), c.b.y(), 10);
        if (c.a == QPoint(0, 0)) setCost(0, 0, 10);
        EXPECT_EQ(search(), c.expected) << c.a.x() << "," << c.a.y() << " vs " << c.b.x() << "," << c.b.y();
        EXPECT_EQ(found.points, c.points);
    }
}

TEST_F(NtssSample, HalfwayStopTakesTheLowestNewSlotAndNeverAnEqualOne)
{
    setCost(-1, -1, 10); // case 9
    setCost(-2, -2, 5);  // slot 11, offset (-1, -1)
    setCost(-1, -2, 5);  // slot 13, offset (0, -1)
    EXPECT_EQ(search(), QPoint(-2, -2));
    EXPECT_EQ(found.points, 22);

    reset();
    setCost(-1, -1, 10);
    setCost(-2, -1, 10); // equal to the centre: stays
    EXPECT_EQ(search(), QPoint(-1, -1));
}

TEST_F(NtssSample, RefinementStagesTakeTheLowestSlotOfLeastCost)
{
    setCost(3, 0, 10);  // slot 4 wins the first step
    setCost(2, -1, 5);  // first stage: slot 0 ...
    setCost(4, 1, 5);   // ... over slot 7
    EXPECT_EQ(search(), QPoint(2, -1));
    EXPECT_EQ(found.points, 33);
}

TEST_F(NtssSample, SamplesAtTheGridEdgesReachTheFirstAndLastCells)
{
    // Gradients toward the corners: (5, 5) walks to (0, 0), (345, 280) to (350, 285).
    for (int d = 0; d <= 5; ++d) {
        planes.next->at(5 - d, 5 - d) = 1000 + 100 - 10 * d;
        planes.next->at(345 + d, 280 + d) = 1000 + 100 - 10 * d;
    }
    EXPECT_EQ(search(5, 5), QPoint(-5, -5));
    EXPECT_EQ(search(345, 280), QPoint(5, 5));
}

// The search of one sample at (50, 50) on the TSS planes (frame T in plane
// A); the reference colour is 1000 and every position costs 4000 unless a
// case gives it another cost.
class TssSample : public testing::Test {
protected:
    TssPlanes planes;
    void SetUp() override { reset(); }
    // Every case of a table starts from this.
    void reset()
    {
        for (int32_t& v : planes.a->cell) v = 1000;
        for (int32_t& v : planes.b->cell) v = 5000;
        setCost(0, 0, 100);
    }
    void setCost(int dx, int dy, int cost) { planes.b->at(50 + dx, 50 + dy) = 1000 + cost; }
    QPoint search()
    {
        const FieldSample found = searched(tssSearch, *planes.a, *planes.b, 50, 50);
        EXPECT_EQ(found.points, 25);
        EXPECT_EQ(found.cost, std::abs(1000 - planes.b->at(found.mx, found.my)));
        return QPoint(found.mx - 50, found.my - 50);
    }
};

TEST_F(TssSample, TiesGoToTheZeroDisplacementThenToTheLowerSlot)
{
    setCost(0, -3, 10);
    setCost(0, 3, 10);
    EXPECT_EQ(search(), QPoint(0, -3));

    reset();
    setCost(3, -3, 100); // equal to standing still
    EXPECT_EQ(search(), QPoint(0, 0));
}

TEST_F(TssSample, StagesCompareWithTheZeroDisplacementCostNotWithTheMatch)
{
    setCost(3, 0, 10); // coarse step: slot 4
    setCost(4, 1, 50); // first stage: dearer than the match, cheaper than standing still
    setCost(5, 2, 5);  // second stage
    EXPECT_EQ(search(), QPoint(5, 2));
}

// Sample (50, 50): frame T+1 all colour 0, frame T the same except one pixel
// of the reference block, so that every candidate lies at the same distance.
class FullSearchSample : public testing::Test {
protected:
    ColourPlanes planes;
    QPoint searchWithReferenceRaisedBy(int32_t d)
    {
        for (int32_t& v : planes.current->cell) v = 0;
        for (int32_t& v : planes.next->cell) v = 0;
        planes.current->at(52, 53) = d;
        return search();
    }
    QPoint search()
    {
        const FieldSample found = searched(fullSearch, *planes.current, *planes.next, 50, 50);
        EXPECT_EQ(found.points, 49);
        return QPoint(found.mx - 50, found.my - 50);
    }
};

TEST_F(FullSearchSample, OnlyADistanceBelow65000IsAccepted)
{
    const std::pair<int32_t, bool> cases[] = {
        {64767, true},  // red 255 and green 252 higher
        {64999, true},
        {65000, false},
        {65536, false}, // blue one higher
        {0xFFFFFF, false},
    };
    for (const auto& [d, accepted] : cases)
        EXPECT_EQ(searchWithReferenceRaisedBy(d), accepted ? QPoint(-3, -3) : QPoint(0, 0)) << d;
}

TEST_F(FullSearchSample, TheEarlierCandidateWinsATie)
{
    // Impulses that lie in every candidate block except those at (+2, -1)
    // (candidate 19) and (-3, 0) (candidate 21), which keep the reference sum.
    for (int32_t& v : planes.current->cell) v = 7;
    for (int32_t& v : planes.next->cell) v = 7;
    for (QPoint p : {QPoint(50, 57), QPoint(56, 57), QPoint(50, 48), QPoint(56, 48), QPoint(51, 49), QPoint(59, 49),
                     QPoint(54, 56)})
        planes.next->at(p.x(), p.y()) = 1000000;
    EXPECT_EQ(search(), QPoint(2, -1));
    planes.next->at(55, 52) = 1000000; // now only candidate 21 is left
    EXPECT_EQ(search(), QPoint(-3, 0));
}

TEST(OpticalFlow, LuminanceTruncatesTheExactWeightedSum)
{
    struct Case {
        uint32_t r, g, b;
        int32_t y;
    };
    const Case cases[] = {{0, 0, 0, 0},     {255, 255, 255, 254}, {128, 128, 128, 127}, {1, 1, 1, 0},
                          {255, 0, 0, 76},  {0, 255, 0, 149},     {0, 0, 255, 29},      {0, 10, 45, 10}};
    for (const Case& c : cases) EXPECT_EQ(pixelLuminance(c.r, c.g, c.b), c.y) << c.r << "," << c.g << "," << c.b;
    for (uint32_t v = 1; v <= 255; ++v) ASSERT_EQ(pixelLuminance(v, v, v), int32_t(v - 1));
}

// The window at (70, 140) with chosen sums: each sum is put in one cell.
class FlowWindow : public testing::Test {
protected:
    FlowPlanes flow;
    QPoint solve(int sxx, int syy, int sxy, int stx, int sty)
    {
        Plane* planes[] = {flow.diffXX.get(), flow.diffYY.get(), flow.diffXY.get(), flow.diffTX.get(),
                           flow.diffTY.get()};
        const int sums[] = {sxx, syy, sxy, stx, sty};
        for (int i = 0; i < 5; ++i) {
            for (int32_t& v : planes[i]->cell) v = 0;
            planes[i]->at(70 + i, 147) = sums[i];
        }
        const FieldSample found = searched(opticalFlowWindow, flow, 70, 140);
        drawn = found.drawn;
        return QPoint(found.mx - 70, found.my - 140);
    }
    bool drawn = false;
};

TEST_F(FlowWindow, SolvesByCramersRuleTruncatingTowardZero)
{
    EXPECT_EQ(solve(2, 3, 1, 4, -5), QPoint(-3, 2)); // det 5, u = -17/5, v = 14/5
    EXPECT_TRUE(drawn);
    EXPECT_EQ(solve(4, 1, 2, 9, -7), QPoint(0, 0)); // det 0: nothing drawn
    EXPECT_FALSE(drawn);
    EXPECT_EQ(solve(1, 1, 0, 0, 0), QPoint(0, 0)); // solvable, no motion: a dot at the corner
    EXPECT_TRUE(drawn);
    EXPECT_EQ(solve(1, 1, 0, -30000, 0), QPoint(30000, 0)); // far outside the panel, drawn anyway
    EXPECT_TRUE(drawn);
}

} // namespace
