// Searches under an encoder's cost J = D + lambda * R(v - p): on flat frames
// the rate alone decides, so every search must walk to the predictor and
// report J and D as the cost defines them; on moving texture the rate must
// not pull a clear match away from the true motion.
#include "blocks/block_history.h"
#include "blocks/block_methods.h"
#include "blocks/candidate_search.h"
#include "blocks/lambda.h"
#include "blocks/tests/frames.h"

#include <string>

#include <gtest/gtest.h>

namespace {

VectorField pass(const BlockMethod& method, const LumaPlane& reference, const LumaPlane& current, BlockParams params)
{
    VectorField field;
    searchBlocks(method, reference.view(), current.view(), params, field);
    return field;
}

QuarterVector quarter(const FieldSample& s) { return {4 * (s.mx - s.x) + s.fracX, 4 * (s.my - s.y) + s.fracY}; }

// Flat frames: every SAD is 0, so J is the rate alone and least at the
// predictor; the first block's predictor is (0, 0) and every later one the
// median of vectors already (0, 0). A SAD search sends the same blocks to
// the window's corner (its first candidate of equal cost).
TEST(RateCost, FlatFramesKeepEveryVectorAtThePredictor)
{
    const LumaPlane flat = flatPlane(96, 64, 90);
    for (const BlockMethod& method : blockMethods())
        for (const CostKind kind : {CostKind::sadRate, CostKind::satdRate})
            for (const int subpel : {1, 4}) {
                SCOPED_TRACE(std::string(method.key) + (kind == CostKind::sadRate ? " sad-rate" : " satd-rate") +
                             " subpel " + std::to_string(subpel));
                const BlockParams params{.block = 16, .range = 7, .subpel = subpel,
                                         .cost = {kind, lambdaMotion(28)}};
                const VectorField field = pass(method, flat, flat, params);
                ASSERT_EQ(field.samples.size(), 24u);
                for (const FieldSample& s : field.samples) {
                    EXPECT_EQ(quarter(s), (QuarterVector{0, 0})) << "block " << s.x << "," << s.y;
                    EXPECT_EQ(s.bits, 2); // se(0) + se(0)
                    EXPECT_EQ(s.cost, 0); // D, not J
                }
            }
    // The same frames under the plain SAD: the corner vectors the rate removes.
    int moved = 0;
    for (const FieldSample& s : pass(*findBlockMethod("es"), flat, flat, {}).samples) moved += s.mx != s.x || s.my != s.y;
    EXPECT_GT(moved, 0);
}

// One block of a flat frame with the predictor set to (2, 1) whole pixels:
// each search, through its own cost path, must end at the predictor with
// J = lambda * 2 bits (ES through its bounded SAD and rate(), the others
// through CandidateSearch::cost).
TEST(RateCost, EverySearchCostsTheRateThroughItsCostPath)
{
    const LumaPlane flat = flatPlane(128, 128, 40);
    const double lambda = 3.5;
    for (const BlockMethod& method : blockMethods()) {
        SCOPED_TRACE(method.key);
        CandidateSearch s;
        s.startPass(flat.view(), flat.view(), 16, 7, sadFunction(fastestSadPath(), 16), TiePolicy::firstVisited,
                    method.area);
        s.setCost({CostKind::sadRate, lambda});
        BlockHistory history;
        history.startPass(8, 8);
        s.setHistory(&history);
        s.startBlock(48, 48, std::nullopt);
        s.setPredictor({8, 4});
        const BlockMatch m = method.searchBlock(s);
        EXPECT_EQ(m.d, (Displacement{2, 1}));
        EXPECT_EQ(m.cost, lambda * 2);
        // The rate term itself: (0, 0) is 8 and 4 quarter pixels off, se(-8) + se(-4) = 9 + 7 bits.
        EXPECT_EQ(s.rate({0, 0}), lambda * 16);
    }
}

// Texture moved by (3, -2) with a little noise: the true match costs far
// less than any other, so the rate at QP 28 leaves it where it is.
TEST(RateCost, ClearMatchesStayAtTheTrueMotion)
{
    const LumaPlane t = texturedPlane(160, 128, 7), t1 = movedPlane(t, 3, -2, 2, 8);
    for (const char* key : {"es", "ds", "epzs"})
        for (const CostKind kind : {CostKind::sad, CostKind::sadRate, CostKind::satdRate}) {
            SCOPED_TRACE(std::string(key) + " cost " + std::to_string(int(kind)));
            const BlockParams params{.block = 16, .range = 7, .subpel = 4, .cost = {kind, lambdaMotion(28)}};
            const VectorField field = pass(*findBlockMethod(key), t, t1, params);
            int exact = 0, inner = 0;
            for (const FieldSample& s : field.samples) {
                if (s.x < 16 || s.y < 16 || s.x + 32 > 160 || s.y + 32 > 128) continue;
                ++inner;
                exact += quarter(s) == QuarterVector{12, -8};
            }
            EXPECT_EQ(exact, inner);
        }
}

// The ends of lambda on moving texture: at 0 the rate term vanishes and
// every search gives the SAD's field exactly; so large that no distortion
// outweighs a bit, every vector stays at its predictor, (0, 0) from the first
// block on. And at whole pixels satd-rate is sad-rate: D is the SAD there.
TEST(RateCost, LambdaEndsAndWholePixelsAgreeWithTheirLimits)
{
    const LumaPlane t = texturedPlane(128, 96, 11), t1 = movedPlane(t, 2, 1, 6, 12);
    auto params = [](CostKind kind, double lambda, int subpel) {
        return BlockParams{.block = 16, .range = 7, .subpel = subpel, .cost = {kind, lambda}};
    };
    auto same = [](const VectorField& a, const VectorField& b) {
        if (a.samples.size() != b.samples.size()) return false;
        for (size_t i = 0; i < a.samples.size(); ++i) {
            const FieldSample &x = a.samples[i], &y = b.samples[i];
            if (x.mx != y.mx || x.my != y.my || x.fracX != y.fracX || x.fracY != y.fracY || x.cost != y.cost ||
                x.points != y.points || x.bits != y.bits)
                return false;
        }
        return true;
    };
    for (const BlockMethod& method : blockMethods()) {
        SCOPED_TRACE(method.key);
        const VectorField sad = pass(method, t, t1, params(CostKind::sad, 0, 4));
        EXPECT_TRUE(same(pass(method, t, t1, params(CostKind::sadRate, 0, 4)), sad));
        for (const FieldSample& s : pass(method, t, t1, params(CostKind::sadRate, 1e7, 4)).samples) {
            EXPECT_EQ(quarter(s), (QuarterVector{0, 0})) << "block " << s.x << "," << s.y;
            EXPECT_EQ(s.bits, 2);
        }
        EXPECT_TRUE(same(pass(method, t, t1, params(CostKind::satdRate, lambdaMotion(34), 1)),
                         pass(method, t, t1, params(CostKind::sadRate, lambdaMotion(34), 1))));
    }
}

} // namespace
