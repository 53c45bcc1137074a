// The definitions an encoder's cost is made of: the H.264 vector predictor
// on a table of neighbour cases, the se(v) lengths against the standard's
// code table, lambda, and SATD against a plain 4 x 4 Hadamard matrix product.
#include "blocks/block_cost.h"
#include "blocks/lambda.h"
#include "blocks/satd.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

const PredictorNeighbour none{};
PredictorNeighbour at(int x, int y) { return codedNeighbour({x, y}); }

struct PredictorCase {
    const char* what;
    PredictorNeighbours n;
    PartitionShape shape;
    QuarterVector expected;
};

const PredictorCase predictorCases[] = {
    {"all four available: the median of A, B, C", {at(1, 9), at(5, -3), at(3, 4), at(100, 100)},
     PartitionShape::other, {3, 4}},
    {"median per component", {at(-8, 2), at(4, 6), at(0, -1), none}, PartitionShape::other, {0, 2}},
    {"C unavailable: D takes its place", {at(1, 1), at(2, 2), none, at(7, 7)}, PartitionShape::other, {2, 2}},
    {"only A: A", {at(-5, 3), none, none, none}, PartitionShape::other, {-5, 3}},
    {"only A, D present but C and B not: D stands for C, so the median of A, 0, D",
     {at(-5, 3), none, none, at(9, 9)}, PartitionShape::other, {0, 3}},
    {"only B: the one neighbour of the same picture", {none, at(6, -2), none, none}, PartitionShape::other, {6, -2}},
    {"only C: the one neighbour of the same picture", {none, none, at(-4, 8), none}, PartitionShape::other, {-4, 8}},
    {"A and B, no C or D: the median with (0, 0)", {at(4, -4), at(8, 2), none, none}, PartitionShape::other, {4, 0}},
    {"B and C, no A: the median with (0, 0)", {none, at(4, 4), at(8, -2), none}, PartitionShape::other, {4, 0}},
    {"none: (0, 0)", {none, none, none, none}, PartitionShape::other, {0, 0}},
    {"upper 16x8 takes B", {at(1, 1), at(-6, 2), at(3, 3), none}, PartitionShape::upper16x8, {-6, 2}},
    {"upper 16x8 without B: the median rule (only A: A)", {at(1, 5), none, none, none}, PartitionShape::upper16x8,
     {1, 5}},
    {"lower 16x8 takes A", {at(9, -1), at(0, 0), at(3, 3), none}, PartitionShape::lower16x8, {9, -1}},
    {"left 8x16 takes A", {at(-2, 7), at(5, 5), at(6, 6), none}, PartitionShape::left8x16, {-2, 7}},
    {"right 8x16 takes C", {at(0, 0), at(1, 1), at(12, -12), at(3, 3)}, PartitionShape::right8x16, {12, -12}},
    {"right 8x16 without C takes D", {at(0, 0), at(1, 1), none, at(3, -3)}, PartitionShape::right8x16, {3, -3}},
    {"right 8x16 without C or D: the median rule", {at(2, 2), at(4, 4), none, none}, PartitionShape::right8x16,
     {2, 2}},
};

TEST(VectorPredictor, FollowsTheStandardOnEveryNeighbourCase)
{
    for (const PredictorCase& c : predictorCases) {
        const QuarterVector p = predictVector(c.n, c.shape);
        EXPECT_EQ(p, c.expected) << c.what << ": got (" << p.x << ", " << p.y << ")";
    }
}

// The codes of the standard's Exp-Golomb table (bit strings by codeNum) and
// its mapping of se(v) values to codeNum: 0, 1, -1, 2, -2, ...
TEST(ExpGolomb, LengthsMatchTheStandardsTable)
{
    const char* const codes[] = {"1",       "010",     "011",     "00100",     "00101",     "00110",
                                 "00111",   "0001000", "0001001", "0001010",   "0001011",   "0001100",
                                 "0001101", "0001110", "0001111", "000010000", "000010001"};
    for (uint32_t codeNum = 0; codeNum < std::size(codes); ++codeNum)
        EXPECT_EQ(ueBits(codeNum), int(std::string(codes[codeNum]).size())) << "codeNum " << codeNum;
    const int seValues[] = {0, 1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6, 7, -7, 8, -8};
    for (uint32_t codeNum = 0; codeNum < std::size(seValues); ++codeNum) {
        EXPECT_EQ(seCodeNum(seValues[codeNum]), codeNum) << "se(v) " << seValues[codeNum];
        EXPECT_EQ(seBits(seValues[codeNum]), int(std::string(codes[codeNum]).size())) << "se(v) " << seValues[codeNum];
    }
    // Far values: 2^15 - 1 is codeNum 65533 (31 bits: 2 * 15 + 1), 2^15 is 65535 and -2^15 65536 (33).
    EXPECT_EQ(seBits(32767), 31);
    EXPECT_EQ(seBits(32768), 33);
    EXPECT_EQ(seBits(-32768), 33);
    // A whole-pixel difference d is coded as 4d quarter pixels: one pixel right costs se(4) + se(0).
    EXPECT_EQ(mvdBits({4, 0}, {0, 0}), 7 + 1);
    EXPECT_EQ(mvdBits({3, -1}, {3, -1}), 2);
}

TEST(Lambda, FollowsTheReferenceEncodersRule)
{
    EXPECT_DOUBLE_EQ(lambdaMode(12), 0.85);
    EXPECT_DOUBLE_EQ(lambdaMode(15), 1.7);
    EXPECT_DOUBLE_EQ(lambdaMode(27), 0.85 * 32);
    EXPECT_DOUBLE_EQ(lambdaMotion(27), std::sqrt(0.85 * 32));
    // sqrt(0.85 * 2^((QP - 12) / 3)) computed apart, by Python.
    EXPECT_NEAR(lambdaMotion(22), 2.9270229140, 1e-9);
    EXPECT_NEAR(lambdaMotion(28), 5.8540458281, 1e-9);
    EXPECT_NEAR(lambdaMotion(34), 11.708091656, 1e-9);
}

// The Hadamard matrix product H D H of each 4 x 4 difference, summed in
// absolute value and halved rounding half up.
uint32_t plainSatd(const std::vector<uint8_t>& cur, const std::vector<uint8_t>& ref, int side)
{
    const int h[4][4] = {{1, 1, 1, 1}, {1, 1, -1, -1}, {1, -1, -1, 1}, {1, -1, 1, -1}};
    uint32_t total = 0;
    for (int by = 0; by < side; by += 4)
        for (int bx = 0; bx < side; bx += 4) {
            int d[4][4], t[4][4];
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    d[r][c] = cur[size_t((by + r) * side + bx + c)] - ref[size_t((by + r) * side + bx + c)];
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) {
                    t[r][c] = 0;
                    for (int k = 0; k < 4; ++k) t[r][c] += h[r][k] * d[k][c];
                }
            uint32_t s = 0;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) {
                    int v = 0;
                    for (int k = 0; k < 4; ++k) v += t[r][k] * h[k][c];
                    s += uint32_t(std::abs(v));
                }
            total += (s + 1) / 2;
        }
    return total;
}

TEST(Satd, MatchesThePlainHadamardProduct)
{
    std::mt19937 random(5);
    for (int side : {4, 8, 16, 32})
        for (int trial = 0; trial < 20; ++trial) {
            std::vector<uint8_t> cur(size_t(side * side)), ref(cur.size());
            for (size_t i = 0; i < cur.size(); ++i) {
                cur[i] = uint8_t(trial == 0 ? 255 : random() & 255);
                ref[i] = uint8_t(trial == 0 ? 0 : random() & 255);
            }
            EXPECT_EQ(satd(cur.data(), side, ref.data(), side, side, side), plainSatd(cur, ref, side))
                << side << " x " << side << ", trial " << trial;
        }
    // One 4 x 4 block differing by 1 in one pixel: every coefficient is ±1, 16 / 2 = 8.
    std::vector<uint8_t> a(16, 10), b(16, 10);
    b[5] = 11;
    EXPECT_EQ(satd(a.data(), 4, b.data(), 4, 4, 4), 8u);
    // A flat difference of 1: only the DC coefficient, 16, halved to 8; of 3: 48 -> 24.
    std::vector<uint8_t> c(16, 13);
    EXPECT_EQ(satd(c.data(), 4, a.data(), 4, 4, 4), 24u);
}

} // namespace
