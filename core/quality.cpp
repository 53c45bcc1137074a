#include "core/quality.h"

#include "core/bilinear_sample.h"
#include "core/luma_interpolation.h"
#include "core/outlier.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cmath>
#include <limits>

namespace {

#ifdef __SSE2__
// The first n of eight 16-bit lanes kept.
struct LaneMasks {
    __m128i mask[8];
    LaneMasks()
    {
        for (int n = 0; n < 8; ++n) {
            alignas(16) int16_t lanes[8];
            for (int i = 0; i < 8; ++i) lanes[i] = i < n ? int16_t(-1) : int16_t(0);
            mask[n] = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
        }
    }
};
const LaneMasks laneMasks;
const __m128i* const laneMask = laneMasks.mask;
#endif

// Sums of squared differences of patches: a w x h patch at a in one frame
// against b in the other, both wholly inside their frames, added to a
// running total. Sixteen, then eight pixels at a time with SSE2 (in every
// x86-64 processor) where the bytes can be read without passing the end of
// either plane, one at a time elsewhere; integer arithmetic, so every way
// gives the same sum. The vector lanes are emptied into the total only now
// and then (a lane gains at most 2 * 255^2 for each eight pixels), not after
// every patch.
class SquaredErrorSum {
public:
    SquaredErrorSum(const LumaView& fa, const LumaView& fb)
        : fa_(fa), fb_(fb), endA_(fa.row(fa.height - 1) + fa.width), endB_(fb.row(fb.height - 1) + fb.width)
    {
    }

    void add(int ax, int ay, int bx, int by, int w, int h)
    {
#ifdef __SSE2__
        // The last row readable eight bytes at a time in both planes (then
        // every row before it is): whole steps of eight, the last one
        // masked, with no checks.
        const int span = (w + 7) & ~7;
        if (fa_.row(ay + h - 1) + ax + span <= endA_ && fb_.row(by + h - 1) + bx + span <= endB_) {
            const __m128i lastMask = w % 8 ? laneMask[w % 8] : _mm_set1_epi32(-1);
            const __m128i all = _mm_set1_epi32(-1);
            const uint8_t* a = fa_.row(ay) + ax;
            const uint8_t* b = fb_.row(by) + bx;
            // The lanes in a register for the patch, not in the object.
            __m128i acc = acc_;
            for (int row = 0; row < h; ++row, a += fa_.stride, b += fb_.stride) {
                int col = 0;
                for (; col + 16 <= w; col += 16) acc = step16(acc, a + col, b + col);
                for (; col + 8 < span; col += 8) acc = step(acc, a + col, b + col, all);
                if (col < span) acc = step(acc, a + col, b + col, lastMask);
                if ((steps_ += span / 8) > maxSteps) {
                    acc_ = acc;
                    empty();
                    acc = acc_;
                }
            }
            acc_ = acc;
            return;
        }
#endif
        for (int row = 0; row < h; ++row) {
            const uint8_t* a = fa_.row(ay + row) + ax;
            const uint8_t* b = fb_.row(by + row) + bx;
            int col = 0;
#ifdef __SSE2__
            for (; col < w && a + col + 8 <= endA_ && b + col + 8 <= endB_; col += 8) {
                acc_ = step(acc_, a + col, b + col, w - col < 8 ? laneMask[w - col] : _mm_set1_epi32(-1));
                if (++steps_ > maxSteps) empty();
            }
            col = std::min(col, w);
#endif
            uint32_t rest = 0;
            for (; col < w; ++col) {
                const int32_t d = int32_t(a[col]) - int32_t(b[col]);
                rest += uint32_t(d * d);
            }
            total_ += rest;
        }
    }

    uint64_t total()
    {
#ifdef __SSE2__
        empty();
#endif
        return total_;
    }

private:
#ifdef __SSE2__
    // Emptied past this many steps; a row adds at most 512 more (4096
    // columns): 30512 * 2 * 255^2 < 2^32.
    static constexpr int maxSteps = 30000;
    static __m128i step(__m128i acc, const uint8_t* a, const uint8_t* b, __m128i mask)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i va = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)), zero);
        const __m128i vb = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)), zero);
        const __m128i d = _mm_and_si128(_mm_sub_epi16(va, vb), mask);
        return _mm_add_epi32(acc, _mm_madd_epi16(d, d));
    }
    // Sixteen pixels, two steps' worth: |a - b| is exact in bytes.
    static __m128i step16(__m128i acc, const uint8_t* a, const uint8_t* b)
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        const __m128i d = _mm_or_si128(_mm_subs_epu8(va, vb), _mm_subs_epu8(vb, va));
        const __m128i lo = _mm_unpacklo_epi8(d, zero), hi = _mm_unpackhi_epi8(d, zero);
        return _mm_add_epi32(acc, _mm_add_epi32(_mm_madd_epi16(lo, lo), _mm_madd_epi16(hi, hi)));
    }
    void empty()
    {
        alignas(16) uint32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), acc_);
        total_ += uint64_t(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
        acc_ = _mm_setzero_si128();
        steps_ = 0;
    }
    __m128i acc_ = _mm_setzero_si128();
    int steps_ = 0;
#endif
    const LumaView& fa_;
    const LumaView& fb_;
    const uint8_t* endA_;
    const uint8_t* endB_;
    uint64_t total_ = 0;
};

// The part of cell that lies inside both frames when displaced by (dx, dy):
// [x0, x1) x [y0, y1) in the cell's own frame.
struct Span {
    int x0, y0, x1, y1;
    int64_t pixels() const { return x1 > x0 && y1 > y0 ? int64_t(x1 - x0) * (y1 - y0) : 0; }
};
Span overlap(const CellRect& c, int dx, int dy, int width, int height)
{
    return {std::max({c.x, 0, -dx}), std::max({c.y, 0, -dy}), std::min({c.x + c.width, width, width - dx}),
            std::min({c.y + c.height, height, height - dy})};
}

// A cell that reaches past a frame's edge, or whose match does: only the
// pixels inside both frames are compared.
void addClipped(SquaredErrorSum& predicted, SquaredErrorSum& zero, PassQuality& q, const CellRect& cell, int dx,
                int dy, int width, int height)
{
    const Span moved = overlap(cell, dx, dy, width, height);
    if (const int64_t n = moved.pixels()) {
        predicted.add(moved.x0, moved.y0, moved.x0 + dx, moved.y0 + dy, moved.x1 - moved.x0, moved.y1 - moved.y0);
        q.pixels += n;
    }
    const Span still = overlap(cell, 0, 0, width, height);
    if (const int64_t n = still.pixels()) {
        zero.add(still.x0, still.y0, still.x0, still.y0, still.x1 - still.x0, still.y1 - still.y0);
        q.pixelsZero += n;
    }
}

// A match below the pixel (a refined block search): the cell against its
// match interpolated as the search interpolated it, when both lie wholly
// inside the frames; true when it was.
bool addInterpolated(const FieldSample& s, const LumaView& own, HalfSamplePlanes& planes,
                     std::vector<uint8_t>& match, uint64_t& squaredError)
{
    const CellRect& c = s.cell;
    const LumaView& other = planes.frame();
    const int qx = 4 * (s.mx - s.x + c.x) + s.fracX, qy = 4 * (s.my - s.y + c.y) + s.fracY;
    if (c.width <= 0 || c.height <= 0 || c.x < 0 || c.y < 0 || c.x + c.width > own.width ||
        c.y + c.height > own.height || qx < 0 || qy < 0 || qx > 4 * (other.width - c.width) ||
        qy > 4 * (other.height - c.height))
        return false;
    match.resize(size_t(c.width) * size_t(c.height));
    interpolateBlock(planes, qx, qy, c.width, c.height, match.data(), c.width);
    const LumaView matchView{match.data(), c.width, c.height, c.width};
    SquaredErrorSum sum(own, matchView);
    sum.add(c.x, c.y, 0, 0, c.width, c.height);
    squaredError += sum.total();
    return true;
}

// A continuous match (a dense flow's): each pixel of the cell inside both
// frames' common size against the other frame at the pixel plus the
// sample's motion, bilinear, in double; pixels whose match lands outside it
// are left out.
// One pixel of the own frame, of value at, against the other frame at
// (x, y), bilinear; left out where that lies outside it.
inline void addBilinearPixel(uint8_t at, const LumaView& other, double x, double y, PassQuality& q)
{
    double predicted;
    if (!bilinearSample(other, x, y, predicted)) return;
    const double d = at - predicted;
    q.squaredErrorContinuous += d * d;
    ++q.pixels;
}

void addContinuous(const FieldSample& s, const LumaView& own, const LumaView& other, int width, int height,
                   PassQuality& q)
{
    const double dx = VectorField::matchX(s) - s.x, dy = VectorField::matchY(s) - s.y;
    const CellRect& c = s.cell;
    const int x0 = std::max(c.x, 0), y0 = std::max(c.y, 0);
    const int x1 = int(std::min<int64_t>(int64_t(c.x) + c.width, width));
    const int y1 = int(std::min<int64_t>(int64_t(c.y) + c.height, height));
    for (int y = y0; y < y1; ++y) {
        const uint8_t* row = own.row(y);
        for (int x = x0; x < x1; ++x) addBilinearPixel(row[x], other, x + dx, y + dy, q);
    }
}

} // namespace

double PassQuality::psnrOf(uint64_t squaredError, int64_t pixels) { return psnrOf(double(squaredError), pixels); }

double PassQuality::psnrOf(double squaredError, int64_t pixels)
{
    if (pixels == 0) return std::numeric_limits<double>::quiet_NaN();
    if (squaredError == 0) return std::numeric_limits<double>::infinity();
    const double mse = squaredError / double(pixels);
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}

double PassQuality::meanEpe() const
{
    return truthSamples > 0 ? epeSum / double(truthSamples) : std::numeric_limits<double>::quiet_NaN();
}

double PassQuality::outlierShare() const
{
    return truthSamples > 0 ? double(outlierCount) / double(truthSamples) : std::numeric_limits<double>::quiet_NaN();
}

bool truthAt(const FlowTruth& truth, const VectorField& field, const FieldSample& s, double& u, double& v)
{
    const bool forward = field.direction == MatchDirection::forward;
    // A fractional match: the pixel nearest the cell's centre, halves up.
    return truth.at(forward ? s.x : s.mx + s.cell.width / 2 + (s.fracX >= 2) - (s.fracX < -2),
                    forward ? s.y : s.my + s.cell.height / 2 + (s.fracY >= 2) - (s.fracY < -2), u, v);
}

PassQuality measurePass(const VectorField& field, const LumaView& frameT, const LumaView& frameT1,
                        const FlowTruth* truth, HalfSamplePlanes* searchPlanes)
{
    const bool forward = field.direction == MatchDirection::forward;
    const LumaView& own = forward ? frameT : frameT1;   // the frame p lies in
    const LumaView& other = forward ? frameT1 : frameT; // the frame q lies in
    const int width = std::min(own.width, other.width), height = std::min(own.height, other.height);
    PassQuality q;
    SquaredErrorSum predicted(own, other), zero(own, other);
    // Refined fields: the other frame's half samples, where the cells read them.
    HalfSamplePlanes ownPlanes;
    std::vector<uint8_t> match;
    uint64_t interpolatedError = 0;
    const bool reuse = searchPlanes && searchPlanes->frame().pixels == other.pixels &&
                       searchPlanes->frame().width == other.width && searchPlanes->frame().height == other.height;
    if (field.subpel > 1 && !reuse) ownPlanes.setFrame(other);
    HalfSamplePlanes& planes = reuse ? *searchPlanes : ownPlanes;
    q.continuous = field.subpel == 0;
    const LumaView otherCommon{other.pixels, width, height, other.stride}; // matches inside both frames' size
    // The EPE at a sample, where its truth is known.
    auto addSampledEpe = [&](const FieldSample& s) {
        double u, v;
        if (!truth || !truthAt(*truth, field, s, u, v)) return;
        const double eu = field.motionX(s) - u, ev = field.motionY(s) - v;
        const double epe = std::sqrt(eu * eu + ev * ev);
        q.epeSum += epe;
        ++q.truthSamples;
        if (isOutlier(epe, u, v)) ++q.outlierCount;
    };
    uint64_t denseErrorZero = 0;
    if (field.isDense()) {
        // Pixel by pixel, without a cell each: the sums its samples give, in their order.
        const float* uv = field.dense.uv.data();
        for (int y = 0; y < field.dense.height; ++y)
            for (int x = 0; x < field.dense.width; ++x, uv += 2) {
                if (std::isnan(uv[0])) continue;
                const FieldSample s = VectorField::denseSample(x, y, uv[0], uv[1]);
                if (x < width && y < height) {
                    const double dx = VectorField::matchX(s) - s.x, dy = VectorField::matchY(s) - s.y;
                    const uint8_t at = own.row(y)[x];
                    addBilinearPixel(at, otherCommon, x + dx, y + dy, q);
                    const int still = int(at) - int(other.row(y)[x]);
                    denseErrorZero += uint64_t(still * still);
                    ++q.pixelsZero;
                }
                addSampledEpe(s);
            }
    } else {
        field.forEachSample([&](const FieldSample& s) {
            const int dx = s.mx - s.x, dy = s.my - s.y;
            const CellRect& c = s.cell;
            if (q.continuous) {
                addContinuous(s, own, otherCommon, width, height, q);
                const Span still = overlap(c, 0, 0, width, height);
                if (const int64_t n = still.pixels()) {
                    zero.add(still.x0, still.y0, still.x0, still.y0, still.x1 - still.x0, still.y1 - still.y0);
                    q.pixelsZero += n;
                }
            } else if ((s.fracX || s.fracY) && addInterpolated(s, own, planes, match, interpolatedError)) {
                zero.add(c.x, c.y, c.x, c.y, c.width, c.height);
                const int64_t n = int64_t(c.width) * c.height;
                q.pixels += n;
                q.pixelsZero += n;
            }
            // Most cells lie inside the frame both where they are and where
            // their match is: no clipping to work out.
            else if (c.x >= 0 && c.y >= 0 && c.x + c.width <= width && c.y + c.height <= height && c.x + dx >= 0 &&
                c.y + dy >= 0 && c.x + dx + c.width <= width && c.y + dy + c.height <= height && c.width > 0 &&
                c.height > 0) {
                predicted.add(c.x, c.y, c.x + dx, c.y + dy, c.width, c.height);
                zero.add(c.x, c.y, c.x, c.y, c.width, c.height);
                const int64_t n = int64_t(c.width) * c.height;
                q.pixels += n;
                q.pixelsZero += n;
            } else {
                addClipped(predicted, zero, q, c, dx, dy, width, height);
            }
            addSampledEpe(s);
        });
    }
    q.squaredError = predicted.total() + interpolatedError;
    q.squaredErrorZero = zero.total() + denseErrorZero;
    return q;
}
