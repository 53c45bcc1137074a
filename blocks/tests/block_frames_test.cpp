// Whole passes on real luma planes: the field's layout, zero motion and flat
// frames, ES against a plain loop, and every cost path giving one field.
#include "blocks/block_search.h"
#include "blocks/tests/frames.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

VectorField pass(std::string_view key, const LumaPlane& reference, const LumaPlane& current,
                 BlockParams params = {}, SadPath path = fastestSadPath())
{
    VectorField field;
    searchBlocks(*findBlockMethod(key), reference.view(), current.view(), params, field, path);
    return field;
}

const FieldSample& sampleAt(const VectorField& field, int x, int y)
{
    for (const FieldSample& s : field.samples)
        if (s.x == x && s.y == y) return s;
    static const FieldSample none;
    ADD_FAILURE() << "no block at " << x << "," << y;
    return none;
}

TEST(BlockFrames, FieldCoversWholeBlocksInRasterOrder)
{
    // 100 x 75: 6 x 4 whole blocks of 16; the rest of the frame is only read.
    const LumaPlane t = randomPlane(100, 75, 1), t1 = randomPlane(100, 75, 2);
    for (const BlockMethod& method : blockMethods()) {
        const VectorField field = pass(method.key, t, t1);
        EXPECT_EQ(field.frameWidth, 100);
        EXPECT_EQ(field.frameHeight, 75);
        EXPECT_EQ(field.direction, MatchDirection::backward);
        ASSERT_EQ(field.samples.size(), 24u) << method.key;
        for (size_t i = 0; i < 24; ++i) {
            const FieldSample& s = field.samples[i];
            EXPECT_EQ(s.x, int(i % 6) * 16);
            EXPECT_EQ(s.y, int(i / 6) * 16);
            EXPECT_TRUE(s.drawn);
            EXPECT_EQ(s.cell.x, s.x);
            EXPECT_EQ(s.cell.y, s.y);
            EXPECT_EQ(s.cell.width, 16);
            EXPECT_EQ(s.cell.height, 16);
            // The match is a whole block of T within the range.
            EXPECT_LE(std::abs(s.mx - s.x), 7);
            EXPECT_LE(std::abs(s.my - s.y), 7);
            EXPECT_GE(s.mx, 0);
            EXPECT_GE(s.my, 0);
            EXPECT_LE(s.mx + 16, 100);
            EXPECT_LE(s.my + 16, 75);
            EXPECT_GT(s.points, 0);
        }
    }
}

TEST(BlockFrames, LargestFrameWithSmallestBlocks)
{
    const LumaPlane t = randomPlane(4096, 2304, 5);
    const LumaPlane t1 = shiftedPlane(t, 1, -1);
    const VectorField field = pass("ds", t, t1, {8, 7});
    ASSERT_EQ(field.samples.size(), 512u * 288u);
    const FieldSample& last = field.samples.back();
    EXPECT_EQ(last.x, 4088);
    EXPECT_EQ(last.y, 2296);
    EXPECT_EQ(last.cell.width, 8);
}

struct StillCase {
    const char* method;
    int cornerPoints, interiorPoints; // block (0, 0) and block (48, 48), p = 7
};

// Zero motion on random bytes: the centre wins every comparison.
const StillCase stillCases[] = {
    {"es", 64, 225},   {"block-tss", 10, 25}, {"block-ntss", 7, 17}, {"ses", 7, 16},
    {"4ss", 7, 17},    {"ds", 6, 13},         {"hexbs", 5, 11},      {"arps", 5, 5},
    // TDLS stops at an exact centre; EPZS's predictors are all (0, 0), then
    // one small diamond; UMH visits all its stages: 1 + cross 12 + square 20
    // + multi-hexagon 15 in the interior.
    {"tdls", 1, 1},    {"epzs", 3, 5},        {"umh", 18, 48},
};

TEST(BlockFrames, ZeroMotionCostsTheCentresPattern)
{
    const LumaPlane t = randomPlane(128, 96, 3);
    for (const StillCase& c : stillCases) {
        const VectorField field = pass(c.method, t, t);
        for (const FieldSample& s : field.samples) {
            EXPECT_EQ(s.mx, s.x) << c.method;
            EXPECT_EQ(s.my, s.y) << c.method;
            EXPECT_EQ(s.cost, 0) << c.method;
        }
        EXPECT_EQ(sampleAt(field, 0, 0).points, c.cornerPoints) << c.method;
        EXPECT_EQ(sampleAt(field, 48, 48).points, c.interiorPoints) << c.method;
    }
}

struct FlatCase {
    const char* method;
    int x, y;           // the block looked at
    int dx, dy, points; // points -1: not checked
};

// Flat frames: every cost is 0, so every step takes its first valid point in
// raster order, and the walks go up and left to the window's corner. NTSS
// stops halfway: its inner grid wins the tie with the outer one.
const FlatCase flatCases[] = {
    {"es", 48, 48, -7, -7, 225},
    {"block-tss", 48, 48, -7, -7, 25},
    {"block-ntss", 48, 48, -2, -2, 22},
    {"ses", 48, 48, 0, 0, 10}, // A >= B and A >= C every step: below-right, where A comes first
    {"4ss", 48, 48, -7, -7, 27},
    {"ds", 48, 48, -7, -7, -1},
    {"hexbs", 48, 48, -7, -7, -1},
    {"arps", 0, 48, 0, -7, -1}, // a row's first block: straight up, nothing to its left
};

TEST(BlockFrames, FlatFramesBreakTiesByRasterOrder)
{
    const LumaPlane t = flatPlane(128, 96, 90);
    for (const FlatCase& c : flatCases) {
        const VectorField field = pass(c.method, t, t);
        const FieldSample& s = sampleAt(field, c.x, c.y);
        EXPECT_EQ(s.mx - s.x, c.dx) << c.method;
        EXPECT_EQ(s.my - s.y, c.dy) << c.method;
        EXPECT_EQ(s.cost, 0) << c.method;
        if (c.points >= 0) {
            EXPECT_EQ(s.points, c.points) << c.method;
        }
    }
}

// With centre ties nothing moves on flat frames, for every search and block.
TEST(BlockFrames, FlatFramesWithCentreTiesKeepTheZeroVector)
{
    const LumaPlane t = flatPlane(128, 96, 90);
    for (const BlockMethod& m : blockMethods()) {
        const VectorField field = pass(m.key, t, t, {16, 7, TiePolicy::centre});
        for (const FieldSample& s : field.samples) {
            EXPECT_EQ(s.mx, s.x) << m.key << " at " << s.x << "," << s.y;
            EXPECT_EQ(s.my, s.y) << m.key << " at " << s.x << "," << s.y;
        }
    }
}

// The plain exhaustive loop: raster order, the first least SAD wins.
void plainExhaustive(const LumaPlane& t, const LumaPlane& t1, int block, int range, int x, int y, int& bestDx,
                     int& bestDy, long& bestCost, int& points)
{
    bestCost = -1;
    points = 0;
    for (int dy = -range; dy <= range; ++dy)
        for (int dx = -range; dx <= range; ++dx) {
            if (x + dx < 0 || y + dy < 0 || x + dx + block > t.width || y + dy + block > t.height) continue;
            long sum = 0;
            for (int j = 0; j < block; ++j)
                for (int i = 0; i < block; ++i) sum += std::abs(int(t1.at(x + i, y + j)) - int(t.at(x + dx + i, y + dy + j)));
            ++points;
            if (bestCost < 0 || sum < bestCost) {
                bestCost = sum;
                bestDx = dx;
                bestDy = dy;
            }
        }
}

struct EsCase {
    int width, height, block, range;
};

const EsCase esCases[] = {{100, 75, 16, 7}, {70, 50, 8, 5}, {97, 66, 32, 3}, {64, 64, 16, 32}, {40, 24, 8, 1}};

TEST(BlockFrames, ExhaustiveMatchesThePlainLoopOnEveryPath)
{
    uint32_t seed = 10;
    for (const EsCase& c : esCases) {
        const LumaPlane t = texturedPlane(c.width, c.height, ++seed);
        // Moved texture (costs with a clear bottom) and unrelated bytes (many near-ties).
        for (const LumaPlane& t1 : {movedPlane(t, 3, -2, 6, ++seed), randomPlane(c.width, c.height, ++seed)}) {
            for (const SadPath path : {SadPath::scalar, SadPath::sse2, SadPath::avx2}) {
                if (!sadPathAvailable(path)) continue;
                const VectorField field = pass("es", t, t1, {c.block, c.range}, path);
                for (const FieldSample& s : field.samples) {
                    int dx = 0, dy = 0, points = 0;
                    long cost = 0;
                    plainExhaustive(t, t1, c.block, c.range, s.x, s.y, dx, dy, cost, points);
                    const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height) + " block " +
                                              std::to_string(c.block) + " at " + std::to_string(s.x) + "," +
                                              std::to_string(s.y) + " " + sadPathName(path);
                    ASSERT_EQ(s.mx - s.x, dx) << where;
                    ASSERT_EQ(s.my - s.y, dy) << where;
                    ASSERT_EQ(s.cost, cost) << where;
                    ASSERT_EQ(s.points, points) << where;
                }
            }
        }
    }
}

TEST(BlockFrames, ExhaustiveTiesOnPeriodicFramesMatchThePlainLoop)
{
    // A pattern of period 5 across and 3 down: every match comes with exact
    // ties, which the shortcut's bounds and the left block's vector must
    // resolve as the plain loop does.
    LumaPlane t;
    t.resize(120, 90);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) t.at(x, y) = uint8_t((x % 5) * 40 + (y % 3) * 13);
    const LumaPlane t1 = shiftedPlane(t, 2, 1);
    for (const int range : {7, 3}) {
        const VectorField field = pass("es", t, t1, {8, range});
        for (const FieldSample& s : field.samples) {
            int dx = 0, dy = 0, points = 0;
            long cost = 0;
            plainExhaustive(t, t1, 8, range, s.x, s.y, dx, dy, cost, points);
            ASSERT_EQ(s.mx - s.x, dx) << s.x << "," << s.y;
            ASSERT_EQ(s.my - s.y, dy) << s.x << "," << s.y;
            ASSERT_EQ(s.cost, cost);
        }
    }
}

TEST(BlockFrames, ViewsWiderThanTheirFramesAreReadByStride)
{
    // The same frames as windows onto wider buffers give the same field.
    const LumaPlane t = texturedPlane(100, 70, 41), t1 = movedPlane(t, 2, 3, 4, 42);
    const LumaPlane wideT = randomPlane(131, 70, 43), wideT1 = randomPlane(131, 70, 44);
    LumaPlane a = wideT, b = wideT1;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 100; ++x) {
            a.at(x + 20, y) = t.at(x, y);
            b.at(x + 20, y) = t1.at(x, y);
        }
    const LumaView viewT{a.pixels.data() + 20, 100, 70, 131}, viewT1{b.pixels.data() + 20, 100, 70, 131};
    for (const BlockMethod& method : blockMethods()) {
        const VectorField plain = pass(method.key, t, t1);
        VectorField strided;
        searchBlocks(method, viewT, viewT1, {}, strided);
        ASSERT_EQ(strided.samples.size(), plain.samples.size());
        for (size_t i = 0; i < plain.samples.size(); ++i) {
            EXPECT_EQ(strided.samples[i].mx, plain.samples[i].mx) << method.key << " " << i;
            EXPECT_EQ(strided.samples[i].my, plain.samples[i].my) << method.key << " " << i;
            EXPECT_EQ(strided.samples[i].cost, plain.samples[i].cost) << method.key << " " << i;
        }
    }
}

TEST(BlockFrames, ShiftedTextureIsFoundExactlyInsideAndAtEdges)
{
    // T + 1 (x, y) = T (x + 5, y - 3): every block whose match lies inside T
    // finds it at cost 0; along the right and top edges the match is outside.
    const LumaPlane t = randomPlane(96, 80, 7);
    const LumaPlane t1 = shiftedPlane(t, 5, -3);
    for (const int block : {8, 16}) {
        const VectorField field = pass("es", t, t1, {block, 7});
        int inside = 0;
        for (const FieldSample& s : field.samples) {
            if (s.x + 5 + block > 96 || s.y - 3 < 0) continue;
            ++inside;
            EXPECT_EQ(s.mx, s.x + 5) << s.x << "," << s.y;
            EXPECT_EQ(s.my, s.y - 3) << s.x << "," << s.y;
            EXPECT_EQ(s.cost, 0);
            EXPECT_EQ(field.motionX(s), -5); // the motion T -> T + 1 is p - q
        }
        EXPECT_GT(inside, 0);
    }
}

TEST(BlockFrames, EveryCostPathGivesTheSameField)
{
    const LumaPlane t = texturedPlane(176, 144, 21);
    const LumaPlane t1 = movedPlane(t, -4, 2, 5, 22);
    for (const int block : {8, 16, 32}) {
        for (const BlockMethod& method : blockMethods()) {
            const VectorField plain = pass(method.key, t, t1, {block, 7}, SadPath::scalar);
            for (const SadPath path : {SadPath::sse2, SadPath::avx2}) {
                if (!sadPathAvailable(path)) continue;
                const VectorField fast = pass(method.key, t, t1, {block, 7}, path);
                ASSERT_EQ(fast.samples.size(), plain.samples.size());
                for (size_t i = 0; i < plain.samples.size(); ++i) {
                    const FieldSample &a = plain.samples[i], &b = fast.samples[i];
                    ASSERT_TRUE(a.mx == b.mx && a.my == b.my && a.points == b.points && a.cost == b.cost)
                        << method.key << " block " << block << " sample " << i << " " << sadPathName(path);
                }
            }
        }
    }
}

TEST(BlockFrames, SmoothMotionIsFoundByEveryMethod)
{
    // A moved smooth texture: every method ends at the true vector for most
    // blocks (the fast ones can stop in a local minimum: HEXBS, whose last
    // pattern has no diagonal points, finds it for about 57 %, the others 89 %).
    const LumaPlane t = texturedPlane(352, 288, 31);
    const LumaPlane t1 = movedPlane(t, 2, -1, 3, 32);
    for (const BlockMethod& method : blockMethods()) {
        const VectorField field = pass(method.key, t, t1);
        int found = 0;
        for (const FieldSample& s : field.samples) found += s.mx - s.x == 2 && s.my - s.y == -1;
        EXPECT_GT(found, int(field.samples.size()) / 2) << method.key;
    }
}

} // namespace
