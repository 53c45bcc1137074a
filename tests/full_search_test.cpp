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

} // namespace
