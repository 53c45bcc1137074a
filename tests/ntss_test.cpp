#include "tests/support.h"

#include "methods/methods.h"

#include "core/conversions.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

struct ShiftCase {
    int dx, dy;
    const char* frequency;
    bool center;
};

TEST(Ntss, WholeFrameShiftsOfDistinctColours)
{
    const ShiftCase cases[] = {{0, 0, "17", true}, {1, 0, "20", true}, {3, 3, "33", false}, {-1, -1, "22", true}};
    for (const ShiftCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        FrameFolder folder;
        folder.write(0, distinctFrame());
        folder.write(1, shifted(distinctFrame(), c.dx, c.dy));
        RecordingObserver seen;
        runOnePass(folder, &TForm1::NTSSClick, &TForm1::Timer1Timer);
        ASSERT_EQ(seen.samples.size(), 3864u);
        EXPECT_EQ(seen.samples.front().x, 5);
        EXPECT_EQ(seen.samples.back().x, 345);
        EXPECT_EQ(seen.samples.back().y, 280);
        for (const FieldSample& s : seen.samples) {
            ASSERT_EQ(s.mx - s.x, c.dx);
            ASSERT_EQ(s.my - s.y, c.dy);
            ASSERT_EQ(s.drawn, c.dx != 0 || c.dy != 0);
        }
        EXPECT_EQ(Form1->Label9->Caption(), c.frequency);
        EXPECT_EQ(runState().centerCount, c.center ? 3864 : 0);
        EXPECT_EQ(runState().noncenterCount, c.center ? 0 : 3864);
        const long double length = sqrtl((long double)(c.dx * c.dx + c.dy * c.dy));
        float total = 0;
        for (int i = 0; i < 3864; ++i) total = float((long double)total + length);
        EXPECT_EQ(Form1->Label15->Caption(), FloatToStr((long double)total / 3864));
    }
}

// One sample at (50, 50) whose reference colour is 1000; every position of
// frame T+1 costs 4000 unless a case gives it another cost.
class NtssSample : public testing::Test {
protected:
    WorkStore w;
    void SetUp() override { reset(); }
    // Every case of a table starts from this.
    void reset()
    {
        for (int32_t& v : w.planes.current->cell) v = 1000;
        for (int32_t& v : w.planes.next->cell) v = 5000;
        setCost(0, 0, 100);
    }
    void setCost(int dx, int dy, int cost) { w.planes.next->at(50 + dx, 50 + dy) = 1000 + cost; }
    QPoint search()
    {
        w.state.sampleX = w.state.sampleY = 50;
        w.state.searchPointCount = 0;
        ntssSearchSample(w);
        return QPoint(w.state.matchPos[0] - 50, w.state.matchPos[1] - 50);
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
        EXPECT_EQ(w.state.searchPointCount, c.points);
    }
}

TEST_F(NtssSample, HalfwayStopTakesTheLowestNewSlotAndNeverAnEqualOne)
{
    setCost(-1, -1, 10); // case 9
    setCost(-2, -2, 5);  // slot 11, offset (-1, -1)
    setCost(-1, -2, 5);  // slot 13, offset (0, -1)
    EXPECT_EQ(search(), QPoint(-2, -2));
    EXPECT_EQ(w.state.searchPointCount, 22);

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
    EXPECT_EQ(w.state.searchPointCount, 33);
}

TEST_F(NtssSample, SamplesAtTheGridEdgesReachTheFirstAndLastCells)
{
    // Gradients toward the corners: (5, 5) walks to (0, 0), (345, 280) to (350, 285).
    for (int d = 0; d <= 5; ++d) {
        w.planes.next->at(5 - d, 5 - d) = 1000 + 100 - 10 * d;
        w.planes.next->at(345 + d, 280 + d) = 1000 + 100 - 10 * d;
    }
    w.state.sampleX = w.state.sampleY = 5;
    ntssSearchSample(w);
    EXPECT_EQ(QPoint(w.state.matchPos[0], w.state.matchPos[1]), QPoint(0, 0));
    w.state.sampleX = 345;
    w.state.sampleY = 280;
    ntssSearchSample(w);
    EXPECT_EQ(QPoint(w.state.matchPos[0], w.state.matchPos[1]), QPoint(350, 285));
}

} // namespace
