// Each method's path on cost surfaces whose shape is known: the block cost
// is replaced by a function of the displacement (a bowl around a chosen
// vector), so every step's winner can be worked out by hand. The expected
// vectors and search-point counts below were worked out that way; the
// comments give the steps.
#include "blocks/block_methods.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

constexpr int frameSide = 128, block = 16;

// The surface the fake cost reads, and the block being searched.
struct Surface {
    const uint8_t* base = nullptr;
    int blockX = 0, blockY = 0;
    int ux = 0, uy = 0; // the bowl's bottom
    int calls = 0;
} surface;

uint32_t bowlCost(const uint8_t*, ptrdiff_t, const uint8_t* ref, ptrdiff_t stride, uint32_t)
{
    const ptrdiff_t offset = ref - surface.base;
    const int dx = int(offset % stride) - surface.blockX, dy = int(offset / stride) - surface.blockY;
    ++surface.calls;
    return uint32_t((dx - surface.ux) * (dx - surface.ux) + (dy - surface.uy) * (dy - surface.uy));
}

struct PathCase {
    const char* method;
    const char* what;
    int x, y;                         // the block's corner (frame 128 x 128, block 16)
    int range;
    std::optional<Displacement> left; // ARPS's predicted vector
    Displacement bowl;
    Displacement expected;
    int points;
};

const PathCase pathCases[] = {
    // TSS: 9 + 8 + 8 when nothing is skipped.
    {"block-tss", "centre wins every step", 48, 48, 7, {}, {0, 0}, {0, 0}, 25},
    {"block-tss", "(4,-4), ties (2,-6) first, then (3,-5)", 48, 48, 7, {}, {3, -5}, {3, -5}, 25},
    {"block-tss", "top-left corner: 4 + 5 + 8 valid points", 0, 0, 7, {}, {3, 2}, {3, 2}, 17},
    {"block-tss", "p = 3 starts at S = 2", 48, 48, 3, {}, {-3, 1}, {-3, 1}, 17},
    // NTSS
    {"block-ntss", "first-step stop", 48, 48, 7, {}, {0, 0}, {0, 0}, 17},
    {"block-ntss", "halfway stop after an edge point: 3 new", 48, 48, 7, {}, {1, 0}, {1, 0}, 20},
    {"block-ntss", "halfway stop after a corner point: 5 new", 48, 48, 7, {}, {1, 1}, {1, 1}, 22},
    {"block-ntss", "halfway stop moves to (2,1)", 48, 48, 7, {}, {2, 1}, {2, 1}, 22},
    {"block-ntss", "S-square winner (4,-4) goes on as TSS", 48, 48, 7, {}, {5, -6}, {5, -6}, 33},
    {"block-ntss", "halfway stop at the top-left corner", 0, 0, 7, {}, {1, 0}, {1, 0}, 9},
    // SES
    {"ses", "A best: the 3-point quadrant each step", 48, 48, 7, {}, {0, 0}, {0, 0}, 16},
    {"ses", "below-right, below-left, below-right", 48, 48, 7, {}, {3, 5}, {3, 5}, 11},
    {"ses", "above-left, below-right, above-right", 48, 48, 7, {}, {-3, -2}, {-3, -2}, 13},
    {"ses", "B outside the frame counts as worse", block * 7, 48, 7, {}, {-1, 0}, {-1, 0}, 13},
    // 4SS
    {"4ss", "centre wins the first square", 48, 48, 7, {}, {0, 0}, {0, 0}, 17},
    {"4ss", "edge moves (2,0), (4,0), centre, then (5,1)", 48, 48, 7, {}, {5, 1}, {5, 1}, 23},
    {"4ss", "two corner re-centres, then the final square", 48, 48, 7, {}, {7, 7}, {7, 7}, 27},
    // DS
    {"ds", "centre wins at once", 48, 48, 7, {}, {0, 0}, {0, 0}, 13},
    {"ds", "vertex move: 5 new points", 48, 48, 7, {}, {2, 0}, {2, 0}, 18},
    {"ds", "face move: 3 new points", 48, 48, 7, {}, {1, 1}, {1, 1}, 16},
    {"ds", "vertex then face move", 48, 48, 7, {}, {3, -1}, {3, -1}, 21},
    // HEXBS
    {"hexbs", "centre wins at once", 48, 48, 7, {}, {0, 0}, {0, 0}, 11},
    {"hexbs", "horizontal move: 3 new points", 48, 48, 7, {}, {2, 0}, {2, 0}, 14},
    {"hexbs", "oblique move: 3 new points", 48, 48, 7, {}, {1, 2}, {1, 2}, 14},
    {"hexbs", "move to (1,2), then the small diamond finds (1,1)", 48, 48, 7, {}, {1, 1}, {1, 1}, 14},
    // ARPS
    {"arps", "row start: arm 2", 48, 48, 7, std::nullopt, {0, 0}, {0, 0}, 9},
    {"arps", "predicted point off the rood wins", 48, 48, 7, Displacement{3, -2}, {3, -2}, {3, -2}, 10},
    {"arps", "predicted point on the rood is one point", 48, 48, 7, Displacement{0, 3}, {0, 3}, {0, 3}, 9},
    {"arps", "zero prediction: the rood is its centre", 48, 48, 7, Displacement{0, 0}, {1, 0}, {1, 0}, 8},
    {"arps", "rood (0,4), then three small-diamond moves", 48, 48, 7, Displacement{4, 1}, {2, 3}, {2, 3}, 17},
    // TDLS: centre, 4 at step 4, moves to (4,0) and (4,-4) (2 new, then
    // none), 4 at step 2, 4 at step 1, moves to (5,-4) and (5,-3) (2 new each).
    {"tdls", "exact centre: nothing more", 48, 48, 7, {}, {0, 0}, {0, 0}, 1},
    {"tdls", "steps 4, 2, 1 with moves at 4 and 1", 48, 48, 7, {}, {5, -3}, {5, -3}, 19},
    // ES: the bowl's bottom, every valid candidate counted.
    {"es", "interior", 48, 48, 7, {}, {-6, 5}, {-6, 5}, 225},
    {"es", "top-left corner", 0, 0, 7, {}, {2, 2}, {2, 2}, 64},
    {"es", "bottom-right corner", block * 7, block * 7, 4, {}, {-4, -3}, {-4, -3}, 25},
};

TEST(BlockPaths, KnownPathsOnBowls)
{
    static uint8_t zeros[frameSide * frameSide] = {};
    const LumaView view{zeros, frameSide, frameSide, frameSide};
    surface.base = zeros;
    for (const PathCase& c : pathCases) {
        const BlockMethod* method = findBlockMethod(c.method);
        ASSERT_NE(method, nullptr) << c.method;
        surface.blockX = c.x;
        surface.blockY = c.y;
        surface.ux = c.bowl.dx;
        surface.uy = c.bowl.dy;
        surface.calls = 0;
        CandidateSearch search;
        search.startPass(view, view, block, c.range, bowlCost);
        search.startBlock(c.x, c.y, c.left);
        const BlockMatch match = method->searchBlock(search);
        const std::string label = std::string(c.method) + ": " + c.what;
        EXPECT_EQ(match.d.dx, c.expected.dx) << label;
        EXPECT_EQ(match.d.dy, c.expected.dy) << label;
        EXPECT_EQ(search.points(), c.points) << label;
        const int ex = c.expected.dx - c.bowl.dx, ey = c.expected.dy - c.bowl.dy;
        EXPECT_EQ(match.cost, uint32_t(ex * ex + ey * ey)) << label;
        // Each point costed once (ES counts without the table and may stop early).
        if (std::string(c.method) != "es") {
            EXPECT_EQ(surface.calls, c.points) << label;
        }
    }
}

} // namespace
