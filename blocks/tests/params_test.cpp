// Parameter and frame-size checks, and the method table.
#include "blocks/block_search.h"
#include "blocks/tests/frames.h"
#include "core/exceptions.h"

#include <gtest/gtest.h>

namespace {

struct ParamsCase {
    BlockParams params;
    int width, height;
    const char* problem; // empty: fine
};

const ParamsCase paramsCases[] = {
    {{16, 7}, 352, 288, ""},
    {{8, 1}, 8, 8, ""},
    {{32, 32}, 4096, 2304, ""},
    {{16, 7}, 17, 33, ""},
    {{12, 7}, 352, 288, "block size 12 is not one of 8, 16 and 32"},
    {{0, 7}, 352, 288, "block size 0 is not one of 8, 16 and 32"},
    {{16, 0}, 352, 288, "search range 0 is outside 1 to 32"},
    {{16, 33}, 352, 288, "search range 33 is outside 1 to 32"},
    {{16, -1}, 352, 288, "search range -1 is outside 1 to 32"},
    {{.block = 16, .range = 7, .subpel = 2}, 352, 288, ""},
    {{.block = 16, .range = 7, .subpel = 4}, 352, 288, ""},
    {{.block = 16, .range = 7, .subpel = 3}, 352, 288, "sub-pixel precision 3 is not one of 1, 2 and 4"},
    {{.block = 16, .range = 7, .subpel = 0}, 352, 288, "sub-pixel precision 0 is not one of 1, 2 and 4"},
    {{16, 7}, 15, 288, "frame 15 x 288 is smaller than one 16 x 16 block"},
    {{32, 7}, 352, 31, "frame 352 x 31 is smaller than one 32 x 32 block"},
    {{16, 7}, 4097, 2304, "frame 4097 x 2304 is larger than 4096 x 2304"},
    {{16, 7}, 4096, 2305, "frame 4096 x 2305 is larger than 4096 x 2304"},
};

TEST(BlockParams, ProblemsAreNamed)
{
    for (const ParamsCase& c : paramsCases) {
        EXPECT_EQ(blockSearchProblem(c.params, c.width, c.height), c.problem)
            << c.params.block << " " << c.params.range << " " << c.width << "x" << c.height;
        if (*c.problem) {
            try {
                checkBlockSearch(c.params, c.width, c.height);
                ADD_FAILURE() << "no exception for " << c.problem;
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), c.problem);
            }
        }
    }
}

TEST(BlockParams, SearchRefusesBadInputWithoutTouchingTheField)
{
    const LumaPlane a = randomPlane(64, 48, 1), b = randomPlane(64, 40, 2), tiny = randomPlane(8, 8, 3);
    VectorField field;
    const BlockMethod& es = blockMethods()[0];
    try {
        searchBlocks(es, a.view(), b.view(), {}, field);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "reference frame 64 x 48 and current frame 64 x 40 differ in size");
    }
    try {
        searchBlocks(es, tiny.view(), tiny.view(), {}, field);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "frame 8 x 8 is smaller than one 16 x 16 block");
    }
    const LumaView hollow{nullptr, 64, 48, 64}, narrow{a.pixels.data(), 64, 48, 32};
    try {
        searchBlocks(es, hollow, a.view(), {}, field);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "reference frame 64 x 48 has no pixels or rows shorter than its width");
    }
    try {
        searchBlocks(es, a.view(), narrow, {}, field);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "current frame 64 x 48 has no pixels or rows shorter than its width");
    }
    EXPECT_TRUE(field.samples.empty());
}

TEST(BlockParams, TableHasTheElevenMethodsInOrder)
{
    const char* keys[] = {"es", "block-tss", "block-ntss", "ses", "4ss", "ds", "hexbs", "arps", "tdls", "epzs", "umh"};
    const char* captions[] = {"ES", "TSS", "NTSS", "SES", "4SS", "DS", "HEXBS", "ARPS", "TDLS", "EPZS", "UMH"};
    ASSERT_EQ(blockMethods().size(), 11u);
    for (size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(blockMethods()[i].key, keys[i]);
        EXPECT_EQ(blockMethods()[i].caption, captions[i]);
        EXPECT_EQ(blockMethods()[i].classic, i < 8) << keys[i];
        EXPECT_EQ(blockMethods()[i].predictive, i >= 9) << keys[i];
        EXPECT_EQ(findBlockMethod(keys[i]), &blockMethods()[i]);
    }
    EXPECT_EQ(findBlockMethod("tss"), nullptr);
}

} // namespace
