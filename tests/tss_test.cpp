/*
 * Runs the TSS command on generated frame folders and checks what each pass searched, loaded and
 * showed. The number in Edit1 sets how many passes a run makes, and n passes need the frames 0 to
 * n. Ticks are called by hand, so planes, pictures and captions can be read between passes.
 */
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
    // mx and my are positions in the frame and not offsets, so no motion means that they equal x
    // and y.
    for (const FieldSample& s : seen.samples) ASSERT_TRUE(s.mx == s.x && s.my == s.y && !s.drawn);
    EXPECT_EQ(Form1->Label9->Caption(), "25");
    EXPECT_EQ(Form1->Label15->Caption(), "0");
    EXPECT_EQ(Form1->Label14->Caption(), "25");
    // Every sample of both passes counts as a centre match: 2 * 3864 = 7728.
    EXPECT_EQ(Form1->Label17->Caption(), "7728");
}

TEST(Tss, LoadsOneNewFramePerPassIntoAlternatingControlsAndPlanes)
{
    FrameFolder folder;
    for (int n = 0; n <= 5; ++n) folder.write(n, distinctFrame(n + 1));
    folder.confirmDialogs();
    Form1->Edit1->SetText("5");
    Form1->TSSClick(nullptr);
    // Tells a frame by its top left pixel alone, which differs for each seed; -1 means none of the
    // six.
    auto whichFrame = [](TColor c) {
        for (int n = 0; n <= 5; ++n)
            if (fromQRgb(distinctFrame(n + 1).pixel(0, 0)) == c) return n;
        return -1;
    };
    auto frameIn = [&](const TssPlane& p) { return whichFrame(p.at(0, 0)); };
    auto shown = [&](TImage* image) { return whichFrame(readPixel(image, 0, 0)); };
    struct Row {
        int a, b;
    };
    // Pass k compares frames k and k + 1 but loads only the new one: even frames go to a and
    // Image1, odd ones to b and Image2. In pass 1, frame 2 replaces frame 0 while frame 1 stays.
    const Row rows[] = {{0, 1}, {2, 1}, {2, 3}, {4, 3}, {4, 5}};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        Form1->Timer2Timer(nullptr);
        EXPECT_EQ(frameIn(*workStore().planes.tss().a), rows[k].a);
        EXPECT_EQ(frameIn(*workStore().planes.tss().b), rows[k].b);
        EXPECT_EQ(shown(Form1->Image1), rows[k].a);
        EXPECT_EQ(shown(Form1->Image2), rows[k].b);
        EXPECT_EQ(Form1->Label5->Caption(), frameCaption(rows[k].a));
        EXPECT_EQ(Form1->Label6->Caption(), frameCaption(rows[k].b));
    }

    // A new run loads both frames again, whatever the planes held.
    Form1->TSSClick(nullptr);
    Form1->Timer2Timer(nullptr);
    // The store is fetched anew, as the command may have replaced the run that owned the old one.
    EXPECT_EQ(frameIn(*workStore().planes.tss().a), 0);
    EXPECT_EQ(frameIn(*workStore().planes.tss().b), 1);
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
        // Frame T is at most frame 2, whose uncovered strip is 2 * 3 = 6 pixels wide.
        if (s.x < 10) continue; // where frame T shows no uncovered border
        ++checked;
        found += s.mx - s.x == 3 && s.my == s.y;
    }
    EXPECT_EQ(found, checked);
    // Makes sure that the skip dropped just 56 samples per pass, so the match above cannot hold on
    // an empty set.
    EXPECT_EQ(checked, 3 * 3864 - 3 * 56);
}

} // namespace
