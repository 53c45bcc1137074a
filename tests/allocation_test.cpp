// A pass's fills and searches, and its quality measures, allocate nothing of
// their own. (Decoding pictures and painting are the platform's and may.)
#include "tests/support.h"

#include "engine/method_registry.h"
#include "core/picture_luma.h"
#include "core/quality.h"
#include "frames/frame_steps.h"
#include "methods/methods.h"

#include <QDir>

#include "tests/allocation_counter.h"

#include <gtest/gtest.h>

namespace {

TEST(Allocation, PassesAndQualityOfEveryMethodAllocateNothing)
{
    if (!allocation_counter::active()) GTEST_SKIP() << "operator new belongs to the sanitizers here";
    FrameFolder folder;
    folder.write(0, distinctFrame(1));
    folder.write(1, shifted(distinctFrame(1), 2, 1));
    QDir::setCurrent(QString::fromStdString(folder.path()));
    loadFrame(Form1->Image1, 0);
    loadFrame(Form1->Image2, 1);
    const QImage& t = Form1->Image1->Picture()->Bitmap()->Image();
    const QImage& t1 = Form1->Image2->Picture()->Bitmap()->Image();
    LumaPair luma;
    luma.update(t, t1); // the planes are made once, on first use
    WorkStore w;        // room for the largest grid, as a run of it makes
    w.field.samples.reserve(size_t(ntssGrid.samples()));
    for (const MethodRow& m : methodRegistry()) {
        SCOPED_TRACE(m.key);
        const PassInput in{0, t, t1, luma.frameT(), luma.frameT1(), m.blockMethod, BlockParams{}};
        EXPECT_EQ(allocationsIn([&] { m.pass(w, in); }), 0);
        EXPECT_EQ(allocationsIn([&] {
                      luma.update(t, t1);
                      measurePass(w.field, luma.frameT(), luma.frameT1(), nullptr);
                  }),
                  0);
    }
    // The counter does count: a string of a label's length allocates.
    EXPECT_GT(allocationsIn([] { Form1->Label9->SetCaption(std::string(40, 'x')); }), 0);
}

} // namespace
