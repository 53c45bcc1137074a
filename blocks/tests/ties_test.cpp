// Where costs tie: a fake SAD reads a small table of costs by displacement
// (every other candidate costs 1000 + dx² + dy², so only the table's entries
// tie), and each case says which of the tied points the search must take.
#include "blocks/block_methods.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace {

constexpr int frameSide = 128, block = 16, blockX = 48, blockY = 48;

const uint8_t* tableBase = nullptr;
const std::map<std::pair<int, int>, uint32_t>* table = nullptr;

uint32_t tableCost(const uint8_t*, ptrdiff_t, const uint8_t* ref, ptrdiff_t stride, uint32_t)
{
    const ptrdiff_t offset = ref - tableBase;
    const int dx = int(offset % stride) - blockX, dy = int(offset / stride) - blockY;
    const auto entry = table->find({dx, dy});
    return entry != table->end() ? entry->second : uint32_t(1000 + dx * dx + dy * dy);
}

struct TieCase {
    const char* method;
    const char* what;
    TiePolicy ties;
    std::optional<Displacement> left; // ARPS's predicted vector
    std::map<std::pair<int, int>, uint32_t> costs;
    Displacement expected;
    int points;
};

const TieCase tieCases[] = {
    // The outer grid's best (0,-4) and the inner grid's best (0,-1) tie: the
    // inner one wins and the halfway step around it costs 3 new points,
    // where a raster choice over all 17 would go on from (0,-4) as TSS (33).
    {"block-ntss", "inner ring wins a tie with the outer", TiePolicy::firstVisited, {},
     {{{0, -4}, 708}, {{0, -1}, 708}, {{0, -2}, 500}}, {0, -2}, 20},
    // Within a grid the first minimum in row-major order wins.
    {"block-ntss", "outer grid: the first of its ties", TiePolicy::firstVisited, {},
     {{{-4, 4}, 600}, {{4, -4}, 600}}, {4, -4}, 33},
    // The predicted point comes after the rood: the rood's (3,0) wins a tie
    // with (3,-2), which comes first in raster order.
    {"arps", "rood before the predicted point", TiePolicy::firstVisited, Displacement{3, -2},
     {{{3, -2}, 100}, {{3, 0}, 100}}, {3, 0}, 10},
    // The small diamond skips a point costed on the rood: the predicted
    // point, above or left of the rood's winner at the same cost, would win
    // the diamond's first minimum if it were compared again; it never is,
    // and the walk stops at once (3 new points, not 3 more after a move).
    {"arps", "diamond skips the predicted point above", TiePolicy::firstVisited, Displacement{3, -1},
     {{{3, -1}, 100}, {{3, 0}, 100}}, {3, 0}, 9},
    {"arps", "diamond skips the predicted point to the left", TiePolicy::firstVisited, Displacement{-1, -3},
     {{{-1, -3}, 100}, {{0, -3}, 100}}, {0, -3}, 9},
    // Centre ties: the nearer of equal costs, whatever the order.
    {"block-tss", "centre ties: the nearer of two", TiePolicy::centre, {},
     {{{-4, -4}, 10}, {{4, 0}, 10}}, {4, 0}, 25},
    {"block-tss", "first visited: the first of two", TiePolicy::firstVisited, {},
     {{{-4, -4}, 10}, {{4, 0}, 10}}, {-4, -4}, 25},
    {"es", "centre ties: the nearer of two", TiePolicy::centre, {},
     {{{-3, -3}, 0}, {{2, 1}, 0}}, {2, 1}, 225},
    {"es", "centre ties: equal distance, raster order", TiePolicy::centre, {},
     {{{-1, 2}, 0}, {{2, -1}, 0}, {{3, 3}, 0}}, {2, -1}, 225},
};

TEST(BlockTies, ChoiceAmongEqualCosts)
{
    static uint8_t zeros[frameSide * frameSide] = {};
    const LumaView view{zeros, frameSide, frameSide, frameSide};
    tableBase = zeros;
    for (const TieCase& c : tieCases) {
        table = &c.costs;
        CandidateSearch search;
        search.startPass(view, view, block, 7, tableCost, c.ties);
        search.startBlock(blockX, blockY, c.left);
        const BlockMatch match = findBlockMethod(c.method)->searchBlock(search);
        const std::string label = std::string(c.method) + ": " + c.what;
        EXPECT_EQ(match.d, c.expected) << label << " got " << match.d.dx << "," << match.d.dy;
        EXPECT_EQ(search.points(), c.points) << label;
    }
}

} // namespace
