// A pass allocates nothing once the field has its size: counted by replacing
// the global operator new in this test program.
#include "blocks/block_history.h"
#include "blocks/block_search.h"
#include "blocks/tests/frames.h"
#include "core/luma_interpolation.h"

#include "tests/allocation_counter.h"

#include <gtest/gtest.h>

namespace {

TEST(BlockAllocation, PassesAfterTheFirstAllocateNothing)
{
    if (!allocation_counter::active()) GTEST_SKIP() << "operator new belongs to the sanitizers here";
    const LumaPlane t = texturedPlane(352, 288, 1), t1 = movedPlane(t, 1, 2, 4, 2);
    VectorField field;
    BlockHistory history; // as a run keeps it
    searchBlocks(blockMethods()[0], t.view(), t1.view(), {}, field, fastestSadPath(), &history);
    for (const BlockMethod& method : blockMethods()) {
        EXPECT_EQ(allocationsIn([&] {
                      searchBlocks(method, t.view(), t1.view(), {}, field, fastestSadPath(), &history);
                      searchBlocks(method, t1.view(), t.view(), {}, field, fastestSadPath(), &history);
                  }),
                  0)
            << method.key;
        EXPECT_EQ(field.samples.size(), 396u);
    }
    // Refined below the pixel, with the run's half-sample planes.
    HalfSamplePlanes planes;
    const BlockParams quarter{.block = 16, .range = 7, .subpel = 4};
    searchBlocks(blockMethods()[0], t.view(), t1.view(), quarter, field, fastestSadPath(), &history, &planes);
    for (const BlockMethod& method : blockMethods())
        EXPECT_EQ(allocationsIn([&] {
                      searchBlocks(method, t.view(), t1.view(), quarter, field, fastestSadPath(), &history, &planes);
                      searchBlocks(method, t1.view(), t.view(), quarter, field, fastestSadPath(), &history, &planes);
                  }),
                  0)
            << method.key << " refined";
}

} // namespace
