// Variable block sizes: the partitions a macroblock keeps tile it once, in
// coding order, each part predicted from the parts coded before it by its
// shape's rule (checked here against the field itself, neighbours found by
// pixel among the earlier samples), each D the plain SAD of its cell; and a
// motion boundary inside a macroblock splits it where the boundary runs.
#include "blocks/block_search.h"
#include "blocks/lambda.h"
#include "blocks/sub_block_sads.h"
#include "blocks/tests/frames.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

VectorField pass(const char* key, const LumaPlane& reference, const LumaPlane& current, int partitions,
                 CostKind cost = CostKind::sadRate, int subpel = 1)
{
    VectorField field;
    const BlockParams params{.block = 16, .range = 7, .subpel = subpel, .cost = {cost, lambdaMotion(28)},
                             .partitions = partitions};
    searchBlocks(*findBlockMethod(key), reference.view(), current.view(), params, field);
    return field;
}

QuarterVector quarter(const FieldSample& s) { return {4 * (s.mx - s.x) + s.fracX, 4 * (s.my - s.y) + s.fracY}; }

bool contains(const CellRect& c, int x, int y) { return x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height; }

// The neighbour covering pixel (x, y) among the samples coded before index i.
PredictorNeighbour codedBefore(const VectorField& f, size_t i, int x, int y)
{
    for (size_t j = 0; j < i; ++j)
        if (contains(f.samples[j].cell, x, y)) return codedNeighbour(quarter(f.samples[j]));
    return {};
}

PartitionShape shapeOf(const CellRect& c)
{
    if (c.width == 16 && c.height == 8) return c.y % 16 == 0 ? PartitionShape::upper16x8 : PartitionShape::lower16x8;
    if (c.width == 8 && c.height == 16) return c.x % 16 == 0 ? PartitionShape::left8x16 : PartitionShape::right8x16;
    return PartitionShape::other;
}

uint32_t plainSad(const LumaPlane& current, const LumaPlane& reference, const FieldSample& s)
{
    uint32_t sum = 0;
    for (int y = 0; y < s.cell.height; ++y)
        for (int x = 0; x < s.cell.width; ++x)
            sum += uint32_t(std::abs(int(current.at(s.x + x, s.y + y)) - int(reference.at(s.mx + x, s.my + y))));
    return sum;
}

TEST(Partitions, TileEachMacroblockOnceInCodingOrderWithTheirShapesPredictors)
{
    // 4 x 3 whole macroblocks and a partial column and row, never searched.
    const LumaPlane t = texturedPlane(72, 56, 21), t1 = movedPlane(t, 2, -1, 10, 22);
    const int columns = 4, rows = 3;
    struct Cost {
        CostKind kind;
        int subpel;
    };
    for (const char* key : {"es", "ds", "arps", "epzs", "umh"})
        for (const int partitions : {8, 4})
            for (const Cost cost : {Cost{CostKind::sad, 1}, Cost{CostKind::sadRate, 1}, Cost{CostKind::satdRate, 4}}) {
                SCOPED_TRACE(std::string(key) + " partitions " + std::to_string(partitions) + " cost " +
                             std::to_string(int(cost.kind)) + " subpel " + std::to_string(cost.subpel));
                const VectorField f = pass(key, t, t1, partitions, cost.kind, cost.subpel);
                int fractional = 0;
                EXPECT_EQ(f.macroblocks, columns * rows);
                std::vector<int> cover(size_t(16 * columns) * size_t(16 * rows), 0);
                int lastMacroblock = 0, partitionBits = 0;
                bool smaller = false;
                for (size_t i = 0; i < f.samples.size(); ++i) {
                    const FieldSample& s = f.samples[i];
                    const CellRect& c = s.cell;
                    const bool wide = c.width == 16 || c.height == 16, small = c.width <= 8 && c.height <= 8;
                    const bool fourWide = c.width == 4 || c.height == 4;
                    ASSERT_TRUE(wide ? !fourWide : small && (partitions == 4 || !fourWide))
                        << c.width << " x " << c.height;
                    ASSERT_EQ(c.x % c.width, 0);
                    ASSERT_EQ(c.y % c.height, 0);
                    ASSERT_EQ(s.x, c.x);
                    ASSERT_EQ(s.y, c.y);
                    ASSERT_LE(c.x + c.width, 16 * columns);
                    ASSERT_LE(c.y + c.height, 16 * rows);
                    smaller |= c.width < 16 || c.height < 16;
                    // Macroblocks in raster order, each one's parts together.
                    const int macroblock = (c.y / 16) * columns + c.x / 16;
                    EXPECT_TRUE(macroblock == lastMacroblock || macroblock == lastMacroblock + 1) << i;
                    if (macroblock != lastMacroblock) EXPECT_NE(s.partitionBits, 0) << "first part of " << macroblock;
                    lastMacroblock = macroblock;
                    for (int y = c.y; y < c.y + c.height; ++y)
                        for (int x = c.x; x < c.x + c.width; ++x) ++cover[size_t(y) * size_t(16 * columns) + size_t(x)];
                    // The predictor from the parts coded before, by pixel.
                    const PredictorNeighbours n{codedBefore(f, i, c.x - 1, c.y), codedBefore(f, i, c.x, c.y - 1),
                                                codedBefore(f, i, c.x + c.width, c.y - 1),
                                                codedBefore(f, i, c.x - 1, c.y - 1)};
                    EXPECT_EQ(s.bits, mvdBits(quarter(s), predictVector(n, shapeOf(c)))) << "part " << i;
                    if (cost.subpel == 1) EXPECT_EQ(s.cost, plainSad(t1, t, s)) << "part " << i;
                    fractional += s.fracX != 0 || s.fracY != 0;
                    partitionBits += s.partitionBits;
                }
                for (int n : cover) ASSERT_EQ(n, 1);
                EXPECT_GE(partitionBits, columns * rows); // at least mb_type's 1 bit each
                EXPECT_TRUE(smaller); // noisy texture: some macroblock divides
                EXPECT_EQ(fractional > 0, cost.subpel > 1);
            }
}

// T + 1 made of two motions either side of the column x = boundary (ES on
// random bytes, where only the true displacement of a part matches; a fast
// search on smooth texture, whose costs lead it there): macroblocks the
// boundary crosses divide exactly there, each part taking its side's motion;
// the others keep one 16 x 16 vector, the cheapest in bits.
TEST(Partitions, FindAMotionBoundaryInsideAMacroblock)
{
    struct Case {
        int partitions, boundary;
    };
    for (const Case c : {Case{8, 24}, Case{4, 20}, Case{4, 40}})
        for (const char* key : {"es", "ds", "arps", "umh"}) {
            SCOPED_TRACE(std::string(key) + " partitions " + std::to_string(c.partitions) + " boundary " +
                         std::to_string(c.boundary));
            const bool exhaustive = std::string(key) == "es";
            const LumaPlane t = exhaustive ? randomPlane(64, 48, 5) : texturedPlane(64, 48, 5);
            const Displacement left{2, 1}, right{-3, -2};
            LumaPlane t1 = flatPlane(64, 48, 0);
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x) {
                    const Displacement d = x < c.boundary ? left : right;
                    t1.at(x, y) = t.at(std::clamp(x + d.dx, 0, 63), std::clamp(y + d.dy, 0, 47));
                }
            const VectorField f = pass(key, t, t1, c.partitions);
            const int crossed = c.boundary / 16;
            for (const FieldSample& s : f.samples) {
                if (s.x < 16 || s.y < 16 || s.x + s.cell.width > 48 || s.y + s.cell.height > 32) continue; // the edges clamp
                const bool leftSide = s.x + s.cell.width <= c.boundary;
                ASSERT_TRUE(leftSide || s.x >= c.boundary) << "part at " << s.x << "," << s.y << " straddles";
                const Displacement d{s.mx - s.x, s.my - s.y};
                EXPECT_EQ(d, leftSide ? left : right) << "part at " << s.x << "," << s.y;
                if (s.x / 16 != crossed) EXPECT_EQ(s.cell.width * s.cell.height, 256) << s.x << "," << s.y;
            }
        }
}

TEST(Partitions, SubBlockSadsAgreeOnEveryPath)
{
    const LumaPlane a = randomPlane(40, 40, 3), b = randomPlane(40, 40, 4);
    for (int y = 0; y + 16 <= 40; y += 3)
        for (int x = 0; x + 16 <= 40; x += 5) {
            uint16_t scalar[16], sse2[16];
            subBlockSadsScalar(a.pixels.data() + (y * 40 + x), 40, b.pixels.data() + ((24 - y) * 40 + 24 - x), 40,
                               scalar);
            subBlockSadsSse2(a.pixels.data() + (y * 40 + x), 40, b.pixels.data() + ((24 - y) * 40 + 24 - x), 40, sse2);
            for (int i = 0; i < 16; ++i) ASSERT_EQ(scalar[i], sse2[i]) << x << "," << y << " sub-block " << i;
        }
}

// Every one of the 41 parts' SADs, read by its index from the sums kept per
// displacement, is the plain SAD of its pixels on every path, also at the
// largest 16 x 16 SAD (255 on every pixel), and every rectangle of whole
// sub-blocks that is no part has no index.
TEST(Partitions, EachPartsSadIsThePlainSadOfItsPixels)
{
    const struct {
        LumaPlane current, reference;
    } frames[] = {{randomPlane(48, 48, 5), randomPlane(48, 48, 6)}, {flatPlane(48, 48, 0), flatPlane(48, 48, 255)}};
    // In sub-blocks: 16 x 16, 16 x 8, 8 x 16, 8 x 8, 8 x 4, 4 x 8, 4 x 4.
    const std::pair<int, int> partSizes[] = {{4, 4}, {4, 2}, {2, 4}, {2, 2}, {2, 1}, {1, 2}, {1, 1}};
    std::vector<int> seen(macroblockParts, 0);
    for (const SadPath path : {SadPath::scalar, SadPath::sse2})
        for (const auto& f : frames) {
            SubBlockSads sads;
            sads.startPass(f.reference.view(), f.current.view(), 7, path);
            for (const auto& [x, y] : {std::pair{16, 16}, std::pair{32, 8}}) {
                sads.startMacroblock(x, y);
                for (const Displacement d : {Displacement{0, 0}, Displacement{-7, 5}, Displacement{0, -7},
                                             Displacement{-3, -2}, Displacement{0, 0}})
                    for (int row = 0; row < 4; ++row)
                        for (int column = 0; column < 4; ++column)
                            for (int rows = 1; row + rows <= 4; ++rows)
                                for (int columns = 1; column + columns <= 4; ++columns) {
                                    const int part = partIndex({column, row, columns, rows});
                                    const bool shape = std::ranges::count(partSizes, std::pair{columns, rows}) == 1;
                                    const bool aligned = column % columns == 0 && row % rows == 0;
                                    if (!(shape && aligned)) {
                                        EXPECT_EQ(part, -1) << column << "," << row << " " << columns << "x" << rows;
                                        continue;
                                    }
                                    ASSERT_GE(part, 0) << column << "," << row << " " << columns << "x" << rows;
                                    ++seen[size_t(part)];
                                    FieldSample s;
                                    s.x = x + 4 * column;
                                    s.y = y + 4 * row;
                                    s.mx = s.x + d.dx;
                                    s.my = s.y + d.dy;
                                    s.cell = {s.x, s.y, 4 * columns, 4 * rows};
                                    ASSERT_EQ(sads.sad(d, part), plainSad(f.current, f.reference, s))
                                        << sadPathName(path) << " part " << part << " at " << d.dx << "," << d.dy;
                                }
            }
        }
    for (int part = 0; part < macroblockParts; ++part) EXPECT_GT(seen[size_t(part)], 0) << "part " << part;
}

TEST(Partitions, NeedMacroblocksOf16)
{
    for (const BlockParams& p : {BlockParams{.block = 8, .partitions = 8}, BlockParams{.block = 32, .partitions = 4},
                                 BlockParams{.partitions = 2}})
        EXPECT_NE(blockSearchProblem(p, 64, 64), "");
    EXPECT_EQ(blockSearchProblem(BlockParams{.subpel = 4, .partitions = 4}, 64, 64), "");
}

} // namespace
