// Parameter checks, the table of methods and the pass over the blocks.
#include "blocks/block_search.h"

#include "blocks/block_history.h"
#include "blocks/block_methods.h"
#include "blocks/partition_search.h"
#include "blocks/subpel_refine.h"
#include "core/exceptions.h"

#include <algorithm>
#include <cmath>

namespace {

// clang-format off
constexpr BlockMethod methods[] = {
    // key          caption  program name   menu caption  search             classic predictive area
    {"es",         "ES",    "ES",          "ES 16×16",   searchExhaustive},
    {"block-tss",  "TSS",   "Block TSS",   "TSS 16×16",  searchThreeStep},
    {"block-ntss", "NTSS",  "Block NTSS",  "NTSS 16×16", searchNewThreeStep},
    {"ses",        "SES",   "SES",         "SES",        searchSimpleEfficient},
    {"4ss",        "4SS",   "4SS",         "4SS",        searchFourStep},
    {"ds",         "DS",    "DS",          "DS",         searchDiamond},
    {"hexbs",      "HEXBS", "HEXBS",       "HEXBS",      searchHexagon},
    {"arps",       "ARPS",  "ARPS",        "ARPS",       searchRood},
    {"tdls",       "TDLS",  "TDLS",        "TDLS",       searchLogarithmic,     false, false, CandidateArea::wholeBlocks},
    {"epzs",       "EPZS",  "EPZS",        "EPZS",       searchPredictiveZonal, false, true,  CandidateArea::wholeBlocks},
    {"umh",        "UMH",   "UMH",         "UMH",        searchMultiHexagon,    false, true,  CandidateArea::wholeBlocks},
};
// clang-format on

std::string size(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

} // namespace

std::string blockSearchProblem(const BlockParams& params, int frameWidth, int frameHeight)
{
    if (params.block != 8 && params.block != 16 && params.block != 32)
        return "block size " + std::to_string(params.block) + " is not one of 8, 16 and 32";
    if (params.subpel != 1 && params.subpel != 2 && params.subpel != 4)
        return "sub-pixel precision " + std::to_string(params.subpel) + " is not one of 1, 2 and 4";
    if (params.partitions != 16 && params.partitions != 8 && params.partitions != 4)
        return "partitions " + std::to_string(params.partitions) + " is not one of 16, 8 and 4";
    if (params.partitions != 16 && params.block != 16)
        return "partitions " + std::to_string(params.partitions) + " need 16 x 16 macroblocks, not " +
               size(params.block, params.block) + " blocks";
    if (params.range < 1 || params.range > CandidateSearch::maxRange)
        return "search range " + std::to_string(params.range) + " is outside 1 to " +
               std::to_string(CandidateSearch::maxRange);
    if (frameWidth < params.block || frameHeight < params.block)
        return "frame " + size(frameWidth, frameHeight) + " is smaller than one " +
               size(params.block, params.block) + " block";
    if (frameWidth > maxBlockFrameWidth || frameHeight > maxBlockFrameHeight)
        return "frame " + size(frameWidth, frameHeight) + " is larger than " +
               size(maxBlockFrameWidth, maxBlockFrameHeight);
    return {};
}

void checkBlockSearch(const BlockParams& params, int frameWidth, int frameHeight)
{
    std::string problem = blockSearchProblem(params, frameWidth, frameHeight);
    if (!problem.empty()) throw Exception(std::move(problem));
}

std::span<const BlockMethod> blockMethods() { return methods; }

const BlockMethod* findBlockMethod(std::string_view key)
{
    for (const BlockMethod& m : methods)
        if (m.key == key) return &m;
    return nullptr;
}

namespace {

// The vector of a searched sample in quarter pixels (the field is backward here).
QuarterVector quarterVector(const FieldSample& s) { return {4 * (s.mx - s.x) + s.fracX, 4 * (s.my - s.y) + s.fracY}; }

// The predictor of block (bx, by) from the blocks before it in raster order,
// whose samples are already written: A left, B above, C above-right, D
// above-left, each unavailable outside the frame (blocks/vector_predictor.h).
QuarterVector blockPredictor(const FieldSample* samples, int columns, int bx, int by)
{
    auto at = [&](int c, int r) -> PredictorNeighbour {
        if (c < 0 || c >= columns || r < 0) return {};
        return codedNeighbour(quarterVector(samples[size_t(r) * size_t(columns) + size_t(c)]));
    };
    return predictVector({at(bx - 1, by), at(bx, by - 1), at(bx + 1, by - 1), at(bx - 1, by - 1)});
}

} // namespace

int firstStepSize(int range)
{
    int step = 1;
    while (step * 2 <= (range + 1) / 2) step *= 2;
    return step;
}

void searchBlocks(const BlockMethod& method, const LumaView& reference, const LumaView& current,
                  const BlockParams& params, VectorField& out, SadPath path, BlockHistory* history,
                  HalfSamplePlanes* subpelPlanes)
{
    if (reference.width != current.width || reference.height != current.height)
        throw Exception("reference frame " + size(reference.width, reference.height) + " and current frame " +
                        size(current.width, current.height) + " differ in size");
    checkBlockSearch(params, current.width, current.height);
    for (const LumaView* view : {&reference, &current})
        if (!view->pixels || view->stride < view->width)
            throw Exception(std::string(view == &reference ? "reference" : "current") + " frame " +
                            size(view->width, view->height) + " has no pixels or rows shorter than its width");
    const SadFunction sad = sadFunction(path, params.block);
    if (!sad) throw Exception(std::string("this processor has no ") + sadPathName(path) + " instructions");

    const int block = params.block;
    const int columns = current.width / block;
    const int rows = current.height / block;
    out.frameWidth = current.width;
    out.frameHeight = current.height;
    out.direction = MatchDirection::backward;
    out.subpel = params.subpel;
    out.macroblocks = 0;
    out.startSamples();

    // 34 KB of cost table on the stack: nothing to allocate per pass.
    CandidateSearch search;
    search.startPass(reference, current, block, params.range, sad, params.ties, method.area);
    search.setCost(params.cost);
    std::optional<BlockHistory> ownHistory;
    if (!history && method.predictive) history = &ownHistory.emplace();
    if (history) history->startPass(columns, rows);
    search.setHistory(history);
    SubpelRefiner refiner;
    HalfSamplePlanes ownPlanes;
    if (params.subpel > 1) refiner.startPass(reference, current, params, sad, subpelPlanes ? *subpelPlanes : ownPlanes);
    if (params.partitions != 16) {
        searchPartitionedPass(method, search, reference, current, params, path, history,
                              params.subpel > 1 ? &refiner : nullptr, out);
        return;
    }
    out.samples.resize(size_t(columns) * size_t(rows));
    FieldSample* sample = out.samples.data();
    for (int by = 0; by < rows; ++by) {
        std::optional<Displacement> left;
        for (int bx = 0; bx < columns; ++bx, ++sample) {
            const int x = bx * block, y = by * block;
            search.startBlock(x, y, left);
            const QuarterVector predictor = blockPredictor(out.samples.data(), columns, bx, by);
            search.setPredictor(predictor);
            const BlockMatch match = method.searchBlock(search);
            left = match.d;
            if (history) history->record(bx, by, match.d); // the integer result
            sample->x = x;
            sample->y = y;
            int points = search.points();
            QuarterMatch q{4 * match.d.dx, 4 * match.d.dy, match.cost, search.distortion(match)};
            if (params.subpel > 1) q = refiner.refine(x, y, q, predictor, points);
            sample->mx = x + (q.qx >> 2);
            sample->my = y + (q.qy >> 2);
            sample->fracX = int8_t(q.qx & 3);
            sample->fracY = int8_t(q.qy & 3);
            sample->drawn = true;
            sample->points = points;
            sample->cost = q.distortion;
            sample->bits = int16_t(mvdBits({q.qx, q.qy}, predictor));
            sample->cell = {x, y, block, block};
        }
    }
}
