// The classic block-matching searches on macroblocks of luma.
//
// Whole blocks of the current frame (T + 1) are visited in raster order and
// each is matched in the reference frame (T). The field is backward: p = (x, y)
// is the block's top-left corner in T + 1, q = (mx, my) the top-left corner of
// its match in T, so the literature's vector is q - p and the motion
// T -> T + 1 is p - q. A frame that is not a whole number of blocks keeps its
// own size; the partial blocks at its right and bottom edges are not searched
// (but may be read as parts of candidate blocks in T).
#pragma once

#include "blocks/block_cost.h"
#include "blocks/sad.h"
#include "core/luma_plane.h"
#include "core/vector_field.h"

class HalfSamplePlanes;

#include <limits>
#include <span>
#include <string>
#include <string_view>

// How a search chooses among candidates of equal cost. firstVisited: the
// first in the method's own order (the published comparison's rule, under
// which flat regions send vectors to the window's corner). centre: the one
// nearer the zero vector (smaller |dx| + |dy|), then the method's order, as
// encoders choose.
enum class TiePolicy { firstVisited, centre };

struct BlockParams {
    int block = 16; // macroblock side: 8, 16 or 32
    int range = 7;  // p: candidates have |dx|, |dy| <= p, 1 to 32
    TiePolicy ties = TiePolicy::firstVisited;
    // forward: the blocks tile frame T and are matched in T + 1 (the frames'
    // roles swapped, the field forward); left to the pass (methods/).
    MatchDirection direction = MatchDirection::backward;
    int subpel = 1; // the vectors' precision: 1 whole, 2 half, 4 quarter pixels (blocks/subpel_refine.h)
    BlockCost cost = {}; // what the searches minimise (blocks/block_cost.h); the SAD by default
    // The smallest partition of a 16 x 16 macroblock: 16 whole blocks only;
    // 8 down to 8 x 8, 4 down to 4 x 4 (blocks/partition_search.h).
    int partitions = 16;
};

inline constexpr int maxBlockFrameWidth = 4096;
inline constexpr int maxBlockFrameHeight = 2304;

// What is wrong with searching frames of this size with these parameters,
// or an empty text when nothing is.
std::string blockSearchProblem(const BlockParams& params, int frameWidth, int frameHeight);
// Throws Exception (core/exceptions.h) with that text.
void checkBlockSearch(const BlockParams& params, int frameWidth, int frameHeight);

class CandidateSearch;
class BlockHistory;

// Where a candidate block may lie in frame T. frame: anywhere wholly inside
// it (the classic searches). wholeBlocks: wholly inside the part that the
// whole blocks tile, ⌊W / B⌋·B × ⌊H / B⌋·B, so its top-left corner is at most
// at the last whole block's, as FFmpeg's mestimate bounds TDLS, EPZS and UMH.
// The two differ only on frames that are not a whole number of blocks.
enum class CandidateArea { frame, wholeBlocks };

// A candidate displacement (dx, dy): the block at (x, y) of T + 1 against the
// block at (x + dx, y + dy) of T.
struct Displacement {
    int dx = 0, dy = 0;
    friend bool operator==(const Displacement&, const Displacement&) = default;
};

struct BlockMatch {
    Displacement d;
    double cost = 0; // the search's cost at d: its SAD, or J with a rate term (BlockCost)
};
// The cost of no candidate yet: every candidate beats it.
inline constexpr double noCandidateCost = std::numeric_limits<double>::infinity();

// One row per search: the program lists its block methods from this table,
// so a new search is its file and its row here.
struct BlockMethod {
    std::string_view key;         // the runner's --method key
    std::string_view caption;     // the search's own name
    std::string_view programName; // how the program's tables and report name it
    std::string_view menuCaption; // the window's menu item
    BlockMatch (*searchBlock)(CandidateSearch&);
    // One of the eight classic searches of the literature's comparisons
    // (the runner's group "classic"); TDLS, EPZS and UMH are not.
    bool classic = true;
    // Starts from the vectors of earlier blocks and passes (a BlockHistory).
    bool predictive = false;
    CandidateArea area = CandidateArea::frame;
};

// The eight classic searches in the literature's usual order, then the
// encoders' TDLS, EPZS and UMH.
std::span<const BlockMethod> blockMethods();
// nullptr when no method has the key.
const BlockMethod* findBlockMethod(std::string_view key);

// One pass: fills out (frameWidth, frameHeight, direction and one sample per
// whole block: x, y, mx, my, points, cost, cell = the block at (x, y),
// drawn = true, bits: those of the vector's difference from its H.264
// predictor, whatever the cost; cost: D, the SAD or SATD part of the search's
// cost). out.pass is left to the caller. Reuses out.samples' capacity,
// so a pass after the first of the same size allocates nothing (with
// params.partitions 8 or 4 it allocates its table of sub-block SADs and its
// cells, and out holds the parts: blocks/partition_search.h). Throws
// Exception when the frames differ in size or checkBlockSearch fails.
//
// history: the run's vectors of earlier passes, which the predictive
// searches start from; this pass's integer vectors go into it. Without one,
// a predictive search has no earlier passes (and the pass allocates).
// With params.subpel 2 or 4 every match is refined below the pixel: mx, my
// hold q's whole pixels (rounded down), fracX, fracY its quarters (0..3);
// the half samples go to subpelPlanes (the run's, so that passes after the
// first allocate nothing), or to memory of the pass's own when it is null.
void searchBlocks(const BlockMethod& method, const LumaView& reference, const LumaView& current,
                  const BlockParams& params, VectorField& out, SadPath path = fastestSadPath(),
                  BlockHistory* history = nullptr, HalfSamplePlanes* subpelPlanes = nullptr);
