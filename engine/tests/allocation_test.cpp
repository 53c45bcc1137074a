// A pass's fills and searches, and its quality measures, allocate nothing of
// their own once the method's first pass has made its planes; nor does a
// run's pass once its frames are read. (Decoding pictures is the platform's
// and may, and so may OpenCV inside the baselines' calls.)
#include "core/picture_luma.h"
#include "core/quality.h"
#include "demo/demo_sequence.h"
#include "engine/run.h"
#include "methods/methods.h"
#include "sources/bmp_folder_source.h"

#include "tests/allocation_counter.h"

#include <QTemporaryDir>

#include <string_view>
#include <utility>

#include <gtest/gtest.h>

namespace {

// The planes a pixel method works on; a block search needs none.
size_t planesOf(std::string_view key)
{
    const std::pair<std::string_view, size_t> planes[] = {{"ntss", 2}, {"tss", 2}, {"full", 2}, {"flow", 7}};
    for (const auto& [method, count] : planes)
        if (method == key) return count;
    return 0;
}

// The methods whose pass is a call into OpenCV, which allocates as it likes.
bool callsOpenCv(std::string_view key)
{
    for (std::string_view k : {"dis-ultrafast", "dis-fast", "dis-medium", "farneback", "pyrlk"})
        if (k == key) return true;
    return false;
}

// Frames 0 and 1 of the demo and their luma, and every method's first and
// second pass over them, each method on a working memory of its own.
class EveryMethodsPasses : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(writeDemoSequence(dir.path().toStdString(), 2));
        BmpFolderSource source(dir.path().toStdString());
        t = source.frame(0).picture;
        t1 = source.frame(1).picture;
        luma.update(t, t1); // the planes are made once, on first use
    }
    template <class Check>
    void forEachMethod(Check check)
    {
        for (const MethodRow& m : methodRegistry()) {
            SCOPED_TRACE(m.key);
            WorkStore w; // room for the largest grid, as a run of it makes
            w.field.samples.reserve(size_t(ntssGrid.samples()));
            const PassInput first{0, t, t1, luma.frameT(), luma.frameT1(), m.blockMethod, BlockParams{}};
            const PassInput second{1, t, t1, luma.frameT(), luma.frameT1(), m.blockMethod, BlockParams{}};
            check(m, w, [&] { m.pass(w, first); }, [&] { m.pass(w, second); });
        }
    }
    QTemporaryDir dir;
    QImage t, t1;
    LumaPair luma;
};

TEST_F(EveryMethodsPasses, MakeOnlyTheirMethodsPlanes)
{
    forEachMethod([](const MethodRow& m, const WorkStore& w, auto first, auto second) {
        first();
        EXPECT_EQ(w.planes.bytes(), planesOf(m.key) * sizeof(Plane));
        second();
        EXPECT_EQ(w.planes.bytes(), planesOf(m.key) * sizeof(Plane));
    });
}

TEST_F(EveryMethodsPasses, AndTheirQualityAllocateNothingAfterTheFirstPass)
{
    if (!allocation_counter::active()) GTEST_SKIP() << "operator new belongs to the sanitizers here";
    forEachMethod([&](const MethodRow& m, const WorkStore& w, auto first, auto second) {
        first();
        if (callsOpenCv(m.key))
            second();
        else
            EXPECT_EQ(allocationsIn(second), 0);
        EXPECT_EQ(allocationsIn([&] {
                      luma.update(t, t1);
                      measurePass(w.field, luma.frameT(), luma.frameT1(), nullptr);
                  }),
                  0);
    });
    // The counter does count: a string of a label's length allocates.
    std::string caption;
    EXPECT_GT(allocationsIn([&] { caption = std::string(40, 'x'); }), 0);
}

} // namespace
