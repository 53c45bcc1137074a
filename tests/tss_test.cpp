#include "tests/support.h"

#include "frames/frame_steps.h"
#include "methods/methods.h"

#include <gtest/gtest.h>

namespace {

TEST(Tss, IdenticalFramesKeepEverySampleAndCount25PointsEach)
{
    FrameFolder folder;
    for (int n = 0; n <= 2; ++n) folder.write(n, distinctFrame());
    folder.confirmDialogs();
    Form1->Edit1->SetText("2");
    RecordingObserver seen;
    Form1->TSSClick(nullptr);
    runToEnd(Form1->Timer2, &TForm1::Timer2Timer);
    ASSERT_EQ(seen.samples.size(), 2u * 3864);
    for (const FieldSample& s : seen.samples) ASSERT_TRUE(s.mx == s.x && s.my == s.y && !s.drawn);
    EXPECT_EQ(Form1->Label9->Caption(), "25");
    EXPECT_EQ(Form1->Label15->Caption(), "0");
    EXPECT_EQ(Form1->Label14->Caption(), "25");
    EXPECT_EQ(Form1->Label17->Caption(), "7728");
}

// The search of one sample at (50, 50) on the TSS planes (mode 3: frame T in
// plane A); the reference colour is 1000 and every position costs 4000
// unless a case gives it another cost.
class TssSample : public testing::Test {
protected:
    WorkStore w;
    void SetUp() override { reset(); }
    // Every case of a table starts from this.
    void reset()
    {
        for (int32_t& v : w.planes.tssA->cell) v = 1000;
        for (int32_t& v : w.planes.tssB->cell) v = 5000;
        setCost(0, 0, 100);
    }
    void setCost(int dx, int dy, int cost) { w.planes.tssB->at(50 + dx, 50 + dy) = 1000 + cost; }
    QPoint search()
    {
        w.state.sampleX = w.state.sampleY = 50;
        w.state.searchPointCount = 0;
        tssSearchSample(w, 3);
        EXPECT_EQ(w.state.searchPointCount, 25);
        return QPoint(w.state.matchPos[0] - 50, w.state.matchPos[1] - 50);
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

TEST(Tss, LoadsOneNewFramePerPassIntoAlternatingControlsAndPlanes)
{
    FrameFolder folder;
    for (int n = 0; n <= 5; ++n) folder.write(n, distinctFrame(n + 1));
    folder.confirmDialogs();
    Form1->Edit1->SetText("5");
    Form1->TSSClick(nullptr);
    auto whichFrame = [](TColor c) {
        for (int n = 0; n <= 5; ++n)
            if (fromQRgb(distinctFrame(n + 1).pixel(0, 0)) == c) return n;
        return -1;
    };
    auto frameIn = [&](const TssPlane& p) { return whichFrame(p.at(0, 0)); };
    auto shown = [&](TImage* image) { return whichFrame(readPixel(image, 0, 0)); };
    struct Row {
        int mode, a, b;
    };
    const Row rows[] = {{3, 0, 1}, {1, 2, 1}, {0, 2, 3}, {1, 4, 3}, {0, 4, 5}};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        Form1->Timer2Timer(nullptr);
        EXPECT_EQ(runState().tssLoadMode, rows[k].mode);
        EXPECT_EQ(frameIn(*workStore().planes.tssA), rows[k].a);
        EXPECT_EQ(frameIn(*workStore().planes.tssB), rows[k].b);
        EXPECT_EQ(shown(Form1->Image1), rows[k].a);
        EXPECT_EQ(shown(Form1->Image2), rows[k].b);
        EXPECT_EQ(Form1->Label5->Caption(), frameCaption(rows[k].a));
        EXPECT_EQ(Form1->Label6->Caption(), frameCaption(rows[k].b));
    }

    // A new run loads both frames again, whatever the planes held.
    Form1->TSSClick(nullptr);
    Form1->Timer2Timer(nullptr);
    EXPECT_EQ(frameIn(*workStore().planes.tssA), 0);
    EXPECT_EQ(frameIn(*workStore().planes.tssB), 1);
}

TEST(Tss, FrameTIsReadFromThePlaneThatHoldsTheEarlierFrame)
{
    // Frame n is frame 0 moved by (3n, 0): every pass finds (+3, 0) only if
    // it takes frame T from the right plane (the other way round is (-3, 0)).
    FrameFolder folder;
    for (int n = 0; n <= 3; ++n) folder.write(n, shifted(distinctFrame(), 3 * n, 0));
    folder.confirmDialogs();
    Form1->Edit1->SetText("3");
    RecordingObserver seen;
    Form1->TSSClick(nullptr);
    runToEnd(Form1->Timer2, &TForm1::Timer2Timer);
    ASSERT_EQ(seen.samples.size(), 3u * 3864);
    int found = 0;
    int checked = 0;
    for (const FieldSample& s : seen.samples) {
        if (s.x < 10) continue; // where frame T shows no uncovered border
        ++checked;
        found += s.mx - s.x == 3 && s.my == s.y;
    }
    EXPECT_EQ(found, checked);
    EXPECT_EQ(checked, 3 * 3864 - 3 * 56);
}

} // namespace
