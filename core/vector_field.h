// The result of one pass: for every sample (or window, or block) in the order
// the method visits them, its point p, its match q and what finding it cost.
// Each method says in its own file which frame p and q lie in.
#pragma once

#include <cmath>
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

// A dense flow method's field in the shape of a .flo: for every pixel of
// frame T, row by row, its motion (u, v) to frame T + 1 in float; NaN where
// the method gives the pixel none (an imported result's unknown pixels).
// 8 bytes a pixel where a sample takes 64: writing a frame's samples cost
// the fastest flow half its own time. Readers see its pixels as samples
// (VectorField::forEachSample).
struct DenseMotion {
    int32_t width = 0, height = 0;
    std::vector<float> uv; // 2 * width * height
    int64_t known = 0;     // pixels with a motion
};

// A dense field's samples the panel draws: those of a grid of this step from
// (step / 2, step / 2), so that its vectors stay apart as the pixel
// methods' do. Every sample is measured.
constexpr int denseDrawStep = 8;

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
    std::vector<FieldSample> samples; // empty for a dense field
    DenseMotion dense;                // a dense field's motion; empty for every other
    // Why the pass has no vectors to score, where its method found none
    // (codec: frame k + 1 is an intra frame, a B-frame, ...); empty for
    // every pass that found its field. Such a pass is left out of the means.
    std::string withoutVectors;

    bool isDense() const { return !dense.uv.empty(); }
    // No samples, no dense motion and no reason for none (their memory
    // kept): every pass that makes samples starts with it, so that a store
    // which served another kind of method never reads as that method's field.
    void startSamples()
    {
        samples.clear();
        dense.uv.clear();
        dense.width = dense.height = 0;
        dense.known = 0;
        withoutVectors.clear();
    }
    // The places a sample may be at: a dense field's pixels (y * width + x,
    // some of which may have none), else the samples.
    size_t sampleSlots() const { return isDense() ? dense.uv.size() / 2 : samples.size(); }
    // How many samples the field has.
    int64_t sampleCount() const { return isDense() ? dense.known : int64_t(samples.size()); }
    // The sample at a slot; false where the slot has none.
    bool sampleAt(size_t slot, FieldSample& s) const
    {
        if (!isDense()) {
            if (slot >= samples.size()) return false;
            s = samples[slot];
            return true;
        }
        if (slot >= sampleSlots() || std::isnan(dense.uv[2 * slot])) return false;
        const int32_t x = int32_t(slot % size_t(dense.width)), y = int32_t(slot / size_t(dense.width));
        s = denseSample(x, y, dense.uv[2 * slot], dense.uv[2 * slot + 1]);
        return true;
    }
    // Calls f(const FieldSample&) for every sample in visiting order (a
    // dense field's pixels row by row, each made as it is read).
    template <class F>
    void forEachSample(F&& f) const
    {
        if (!isDense()) {
            for (const FieldSample& s : samples) f(s);
            return;
        }
        const float* uv = dense.uv.data();
        for (int32_t y = 0; y < dense.height; ++y)
            for (int32_t x = 0; x < dense.width; ++x, uv += 2)
                if (!std::isnan(uv[0])) f(denseSample(x, y, uv[0], uv[1]));
    }
    // Pixel (x, y) moved by (u, v) as a sample: q keeps its whole pixels in
    // mx, my (p plus the nearest whole number of the motion, halves up) and
    // the rest in subX, subY, exact in float (|rest| <= 1/2 needs no more
    // bits than u), so that matchX(s) - x is u to double precision. No search points,
    // no cost; its cell the pixel itself.
    static FieldSample denseSample(int32_t x, int32_t y, float u, float v)
    {
        FieldSample s;
        const int32_t wholeU = nearestWhole(u), wholeV = nearestWhole(v);
        s.x = x;
        s.y = y;
        s.mx = x + wholeU;
        s.my = y + wholeV;
        s.drawn = x % denseDrawStep == denseDrawStep / 2 && y % denseDrawStep == denseDrawStep / 2;
        s.cell = CellRect{x, y, 1, 1};
        s.subX = float(double(u) - wholeU);
        s.subY = float(double(v) - wholeV);
        return s;
    }
    // floor(d + 0.5) for |d| <= 1e6, without a call into the maths library
    // (the build's baseline x86-64 has no rounding instruction).
    static int32_t nearestWhole(double d)
    {
        const double up = d + 0.5;
        const int32_t t = int32_t(up); // toward zero
        return t > up ? t - 1 : t;
    }

    // q of a sample with its fraction (a quarter-pixel or a dense method's).
    static double matchX(const FieldSample& s) { return s.mx + s.fracX / 4.0 + s.subX; }
    static double matchY(const FieldSample& s) { return s.my + s.fracY / 4.0 + s.subY; }
    // Motion T -> T + 1 of a sample, in pixels (whole numbers unless refined).
    double motionX(const FieldSample& s) const { return direction == MatchDirection::forward ? matchX(s) - s.x : s.x - matchX(s); }
    double motionY(const FieldSample& s) const { return direction == MatchDirection::forward ? matchY(s) - s.y : s.y - matchY(s); }
};
