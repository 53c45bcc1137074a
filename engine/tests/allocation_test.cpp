// A pass's fills and searches, and its quality measures, allocate nothing of
// their own; nor does a run's pass once its frames are read. (Decoding
// pictures is the platform's and may.)
#include "core/picture_luma.h"
#include "core/quality.h"
#include "demo/demo_sequence.h"
#include "engine/run.h"
#include "methods/methods.h"
#include "sources/bmp_folder_source.h"

#include "tests/allocation_counter.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Allocation, PassesAndQualityOfEveryMethodAllocateNothing)
{
    if (!allocation_counter::active()) GTEST_SKIP() << "operator new belongs to the sanitizers here";
    QTemporaryDir dir;
    ASSERT_TRUE(writeDemoSequence(dir.path().toStdString(), 2));
    BmpFolderSource source(dir.path().toStdString());
    const QImage t = source.frame(0).picture, t1 = source.frame(1).picture;
    LumaPair luma;
    luma.update(t, t1); // the planes are made once, on first use
    WorkStore w;        // room for the largest grid, as a run of it makes
    w.field.samples.reserve(size_t(ntssGrid.samples()));
    w.blockHistory.reserve(size_t(ntssGrid.samples())); // as a run's first block pass makes it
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
    std::string caption;
    EXPECT_GT(allocationsIn([&] { caption = std::string(40, 'x'); }), 0);
}

} // namespace
