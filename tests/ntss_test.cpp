#include "tests/support.h"

#include "methods/methods.h"

#include "presentation/float_text.h"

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

} // namespace
