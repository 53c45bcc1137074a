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

#include "blocks/sad.h"
#include "core/luma_plane.h"
#include "core/vector_field.h"

class HalfSamplePlanes;

#include <span>
#include <string>
#include <string_view>

struct BlockParams {
    int block = 16; // macroblock side: 8, 16 or 32
    int range = 7;  // p: candidates have |dx|, |dy| <= p, 1 to 32
    int subpel = 1; // the vectors' precision: 1 whole, 2 half, 4 quarter pixels (blocks/subpel_refine.h)
};

inline constexpr int maxBlockFrameWidth = 4096;
inline constexpr int maxBlockFrameHeight = 2304;

// What is wrong with searching frames of this size with these parameters,
// or an empty text when nothing is.
std::string blockSearchProblem(const BlockParams& params, int frameWidth, int frameHeight);
// Throws Exception (core/exceptions.h) with that text.
void checkBlockSearch(const BlockParams& params, int frameWidth, int frameHeight);

class CandidateSearch;

// A candidate displacement (dx, dy): the block at (x, y) of T + 1 against the
// block at (x + dx, y + dy) of T.
struct Displacement {
    int dx = 0, dy = 0;
    friend bool operator==(const Displacement&, const Displacement&) = default;
};

struct BlockMatch {
    Displacement d;
    uint32_t cost = 0; // SAD at d
};

// One row per search: the program lists its block methods from this table,
// so a new search is its file and its row here.
struct BlockMethod {
    std::string_view key;         // the runner's --method key
    std::string_view caption;     // the search's own name
    std::string_view programName; // how the program's tables and report name it
    std::string_view menuCaption; // the window's menu item
    BlockMatch (*searchBlock)(CandidateSearch&);
};

// The methods in the literature's usual order.
std::span<const BlockMethod> blockMethods();
// nullptr when no method has the key.
const BlockMethod* findBlockMethod(std::string_view key);

// One pass: fills out (frameWidth, frameHeight, direction and one sample per
// whole block: x, y, mx, my, points, cost, cell = the block at (x, y),
// drawn = true). out.pass is left to the caller. Reuses out.samples' capacity,
// so a pass after the first of the same size allocates nothing. Throws
// Exception when the frames differ in size or checkBlockSearch fails.
// With params.subpel 2 or 4 every match is refined below the pixel: mx, my
// hold q's whole pixels (rounded down), fracX, fracY its quarters (0..3);
// the half samples go to subpelPlanes (the run's, so that passes after the
// first allocate nothing), or to memory of the pass's own when it is null.
void searchBlocks(const BlockMethod& method, const LumaView& reference, const LumaView& current,
                  const BlockParams& params, VectorField& out, SadPath path = fastestSadPath(),
                  HalfSamplePlanes* subpelPlanes = nullptr);
