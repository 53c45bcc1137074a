#include "tests/support.h"

#include "methods/methods.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(OpticalFlow, ThePassFormsTheSameLuminanceForEveryColourComponent)
{
    // Frame T+1 holds each red, green and blue value once per row; the pass
    // must give pixelLuminance of exactly those bytes, whatever path it takes.
    QImage next(352, 288, QImage::Format_RGB32);
    for (int y = 0; y < 288; ++y)
        for (int x = 0; x < 352; ++x) next.setPixel(x, y, qRgb((x * 7 + y) & 0xFF, (x * 13 + 3 * y) & 0xFF, (x + 5 * y) & 0xFF));
    FrameFolder folder;
    folder.write(0, distinctFrame());
    folder.write(1, next);
    runOnePass(folder, &TForm1::OpticalFlow1Click, &TForm1::Timer4Timer);
    for (int y = 0; y < 288; y += 41)
        for (int x = 0; x < 352; ++x) {
            const QRgb p = next.pixel(x, y);
            ASSERT_EQ(workStore().planes.flow().next->at(x, y), pixelLuminance(qRed(p), qGreen(p), qBlue(p)))
                << x << "," << y;
        }
}

TEST(OpticalFlow, IdenticalFramesDrawDotsOnlyAndUniformFramesNothing)
{
    for (bool uniform : {false, true}) {
        FrameFolder folder;
        const QImage frame = uniform ? uniformFrame(qRgb(90, 90, 90)) : distinctFrame();
        folder.write(0, frame);
        folder.write(1, frame);
        RecordingObserver seen;
        runOnePass(folder, &TForm1::OpticalFlow1Click, &TForm1::Timer4Timer);
        ASSERT_EQ(seen.samples.size(), 2050u);
        EXPECT_EQ(seen.samples.back().x, 343);
        EXPECT_EQ(seen.samples.back().y, 280);
        int drawn = 0;
        for (const FieldSample& s : seen.samples) {
            ASSERT_EQ(s.mx, s.x);
            ASSERT_EQ(s.my, s.y);
            drawn += s.drawn;
        }
        if (uniform)
            EXPECT_EQ(drawn, 0);
        else
            EXPECT_GT(drawn, 1000);
    }
}

// The second differences from the first ones (dT = T - T+1, dX = an entry
// of T+1 minus its right neighbour), where the first differences of column
// 351 and of row 287, never formed, read 0, and rows 0 and 287 and columns 0
// and 351 of the second differences are never written.
TEST(OpticalFlow, DifferencesReadZeroBeyondWhatTheSweepsWrite)
{
    FrameFolder folder;
    folder.write(0, distinctFrame(1));
    folder.write(1, distinctFrame(2));
    runOnePass(folder, &TForm1::OpticalFlow1Click, &TForm1::Timer4Timer);
    EXPECT_EQ(runState().frameIndex, 1);
    const FlowPlanes& s = workStore().planes.flow();
    EXPECT_EQ(s.current->at(0, 0), pixelLuminance(distinctFrame(1).pixel(0, 0) >> 16 & 0xFF,
                                                        distinctFrame(1).pixel(0, 0) >> 8 & 0xFF,
                                                        distinctFrame(1).pixel(0, 0) & 0xFF));
    auto next = [&](int x, int y) { return s.next->at(x, y); };
    auto dT = [&](int x, int y) { return x == 351 || y == 287 ? 0 : s.current->at(x, y) - next(x, y); };
    auto dX = [&](int x, int y) { return x == 351 || y == 287 ? 0 : next(x, y) - next(x + 1, y); };
    for (const Plane* p : {s.diffXX.get(), s.diffYY.get(), s.diffXY.get(), s.diffTX.get(), s.diffTY.get()}) {
        for (int x : {0, 1, 200, 351}) EXPECT_EQ(p->at(x, 0) | p->at(x, 287), 0);
        for (int y : {0, 100, 287}) EXPECT_EQ(p->at(0, y) | p->at(351, y), 0);
    }
    for (int y : {1, 20, 286})
        for (int x : {1, 10, 350}) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_EQ(s.diffXX->at(x, y), next(x - 1, y) - 2 * next(x, y) + next(x + 1, y));
            EXPECT_EQ(s.diffYY->at(x, y), next(x, y - 1) - 2 * next(x, y) + next(x, y + 1));
            EXPECT_EQ(s.diffTY->at(x, y), dT(x, y) - dT(x, y + 1));
            EXPECT_EQ(s.diffTX->at(x, y), dT(x, y) - dT(x + 1, y));
            EXPECT_EQ(s.diffXY->at(x, y), dX(x, y) - dX(x, y + 1));
        }
}

// Frame T+1 of a pass is frame T of the next: its luminance is formed once,
// and the pass after takes its plane as frame T's. A frame rewritten in
// between must be read as it is now.
TEST(OpticalFlow, FrameTOfAPassIsTheFileAsItIsAtThatPass)
{
    const QImage smaller = distinctFrame(9).copy(0, 0, 300, 200);
    for (const bool rewrite : {false, true}) {
        SCOPED_TRACE(rewrite ? "frame 1 rewritten between the passes" : "frame 1 unchanged");
        FrameFolder folder;
        for (int n = 0; n <= 2; ++n) folder.write(n, distinctFrame(uint32_t(n + 1)));
        folder.confirmDialogs();
        Form1->Edit1->SetText("2");
        Form1->OpticalFlow1Click(nullptr);
        Form1->Timer4Timer(nullptr);
        const Plane* frame1Plane = workStore().planes.flow().next.get();
        if (rewrite) folder.write(1, smaller);
        Form1->Timer4Timer(nullptr);
        ASSERT_EQ(runState().frameIndex, 2);
        EXPECT_EQ(workStore().planes.flow().current.get() == frame1Plane, !rewrite);
        const QImage frame1 = rewrite ? smaller : distinctFrame(2);
        for (int y = 0; y < 288; ++y)
            for (int x = 0; x < 352; ++x) {
                const bool inside = x < frame1.width() && y < frame1.height();
                const QRgb p = inside ? frame1.pixel(x, y) : 0xFFFFFFFF;
                ASSERT_EQ(workStore().planes.flow().current->at(x, y), pixelLuminance(qRed(p), qGreen(p), qBlue(p)))
                    << x << "," << y;
            }
    }
}

} // namespace
