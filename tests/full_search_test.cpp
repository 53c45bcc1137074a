#include "tests/support.h"

#include "methods/methods.h"

#include <gtest/gtest.h>

namespace {

TEST(FullSearch, OneColourEverywhereMakesTheFirstCandidateWinAtEverySample)
{
    FrameFolder folder;
    folder.write(0, uniformFrame(qRgb(10, 20, 30)));
    folder.write(1, uniformFrame(qRgb(10, 20, 30)));
    RecordingObserver seen;
    runOnePass(folder, &TForm1::Full1Click, &TForm1::Timer3Timer);
    ASSERT_EQ(seen.samples.size(), 1872u);
    EXPECT_EQ(seen.samples.front().x, 5);
    EXPECT_EQ(seen.samples.back().x, 334);
    EXPECT_EQ(seen.samples.back().y, 271);
    for (const FieldSample& s : seen.samples) ASSERT_TRUE(s.mx == s.x - 3 && s.my == s.y - 3 && s.drawn);
    Form1->Timer3Timer(nullptr);
    EXPECT_EQ(Form1->Label17->Caption(), "0");
    EXPECT_EQ(Form1->Label18->Caption(), "1872");

    // The dot marks the sample, the line comes from the match: (5, 5) from (2, 2).
    const QImage s = surface();
    EXPECT_EQ(surfacePixel(s, 16 + 6, 365 + 6), clBlue); // dot around (21, 370)
    EXPECT_EQ(surfacePixel(s, 16 + 3, 365 + 3), clBlue); // line start
}

// Sample (50, 50): frame T+1 all colour 0, frame T the same except one pixel
// of the reference block, so that every candidate lies at the same distance.
class FullSearchSample : public testing::Test {
protected:
    WorkStore w;
    QPoint searchWithReferenceRaisedBy(int32_t d)
    {
        for (int32_t& v : w.planes.fullCurrent->cell) v = 0;
        for (int32_t& v : w.planes.fullNext->cell) v = 0;
        w.planes.fullCurrent->at(52, 53) = d;
        return search();
    }
    QPoint search()
    {
        w.state.sampleX = w.state.sampleY = 50;
        fullSearchSample(w);
        return QPoint(w.state.matchPos[0] - 50, w.state.matchPos[1] - 50);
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
    for (int32_t& v : w.planes.fullCurrent->cell) v = 7;
    for (int32_t& v : w.planes.fullNext->cell) v = 7;
    for (QPoint p : {QPoint(50, 57), QPoint(56, 57), QPoint(50, 48), QPoint(56, 48), QPoint(51, 49), QPoint(59, 49),
                     QPoint(54, 56)})
        w.planes.fullNext->at(p.x(), p.y()) = 1000000;
    EXPECT_EQ(search(), QPoint(2, -1));
    w.planes.fullNext->at(55, 52) = 1000000; // now only candidate 21 is left
    EXPECT_EQ(search(), QPoint(-3, 0));
}

} // namespace
