// The result of one pass: for every sample (or window, or block) in the order
// the method visits them, its point p, its match q and what finding it cost.
// Each method says in its own file which frame p and q lie in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A rectangle of the frame that p lies in: the pixels the sample stands for.
struct CellRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const
    {
        return int64_t(px) >= x && int64_t(py) >= y && int64_t(px) < int64_t(x) + width &&
               int64_t(py) < int64_t(y) + height;
    }
};

struct FieldSample {
    int32_t x = 0, y = 0;   // p
    int32_t mx = 0, my = 0; // q, its whole pixels
    bool drawn = false;     // the panel drew a vector (or dot) for it
    int32_t points = -1;    // search points it cost; -1 where the method does not count them
    int64_t cost = -1;      // the method's cost at the match; -1 where it has none
    CellRect cell;
    // q's fraction in quarter pixels, -3..3 each: q = (mx + fracX / 4, my + fracY / 4).
    // 0 unless a block search refined its match below the pixel.
    int8_t fracX = 0, fracY = 0;
    // The bits of its vector's difference from the predictor an encoder
    // codes it against (two signed Exp-Golomb codes, blocks/block_cost.h);
    // -1 where the method does not code vectors.
    int16_t bits = -1;
    // With variable block sizes (blocks/partition_search.h): the bits of the
    // partition's type codes counted on this sample, mb_type on a
    // macroblock's first part and sub_mb_type on each 8 x 8's first; 0 else.
    int8_t partitionBits = 0;
    // A dense flow method's q beyond its whole pixels, in pixels (-0.5..0.5):
    // q = (mx + subX, my + subY). 0 for every other method.
    float subX = 0, subY = 0;
};

// Which frame p lies in. forward: p in frame T, q in T + 1, so q - p is the
// motion from T to T + 1. backward: p in T + 1 and q in T (a block of the
// current frame matched in the reference), so the motion is p - q.
enum class MatchDirection { forward, backward };

struct VectorField {
    int32_t pass = 0;              // the pass's frame index k: frames k and k + 1
    int32_t frameWidth = 0;        // the size of the frames it was found on
    int32_t frameHeight = 0;
    // The input frames' own size where the method searched a view of another
    // size (Optical Flow: the top-left 352 x 288 of a larger frame, or a
    // smaller one padded to it); 0 where it is frameWidth x frameHeight.
    int32_t inputWidth = 0, inputHeight = 0;
    MatchDirection direction = MatchDirection::forward;
    // With variable block sizes: the macroblocks the samples divide (points
    // and bits count per macroblock); 0 where every sample is a block of its own.
    int32_t macroblocks = 0;
    int32_t subpel = 1;            // the vectors' precision: 1 whole, 2 half, 4 quarter pixels, 0 continuous (dense flow)
    std::vector<FieldSample> samples;
    // Why the pass has no vectors to score, where its method found none
    // (codec: frame k + 1 is an intra frame, a B-frame, ...); empty for
    // every pass that found its field. Such a pass is left out of the means.
    std::string withoutVectors;

    // q of a sample with its fraction (a quarter-pixel or a dense method's).
    static double matchX(const FieldSample& s) { return s.mx + s.fracX / 4.0 + s.subX; }
    static double matchY(const FieldSample& s) { return s.my + s.fracY / 4.0 + s.subY; }
    // Motion T -> T + 1 of a sample, in pixels (whole numbers unless refined).
    double motionX(const FieldSample& s) const { return direction == MatchDirection::forward ? matchX(s) - s.x : s.x - matchX(s); }
    double motionY(const FieldSample& s) const { return direction == MatchDirection::forward ? matchY(s) - s.y : s.y - matchY(s); }
};
