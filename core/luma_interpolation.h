// Luma between pixels, as H.264 interpolates it (ITU-T H.264, 8.4.2.2.1),
// at quarter-pixel positions:
// - half samples b (x + ½, y) and h (x, y + ½): the 6-tap filter
//   (1, -5, 20, 20, -5, 1) over the row or column, (sum + 16) >> 5, clipped
//   to 0..255;
// - the centre half sample j (x + ½, y + ½): the same filter across the
//   unrounded vertical sums of six columns, (sum + 512) >> 10, clipped;
// - quarter samples: (s1 + s2 + 1) >> 1 of the two nearest integer or half
//   samples (the diagonal ones of the two nearest half samples);
// - beyond the frame's edge the border pixel repeats (the filter reads up to
//   three pixels past it).
// All in integers: every path gives the same bytes. The interiors of the
// rows go eight samples at a time with SSE2 (in every x86-64 processor, so
// chosen at build time like the quality sums), sixteen with AVX2 where the
// processor has it (chosen at run time), the edges one at a time.
//
// The half samples of a frame are made as they are first read, a band of
// 16 rows at a time, into three planes of the frame's size (element (x, y)
// holding the sample at (x + ½, y), (x, y + ½) or (x + ½, y + ½)): a pass
// makes only the bands its refined blocks and their measure read (none
// around a block matched exactly, none below the blocks a frame's edge
// leaves out), and every band at most once. (Tiles of 64 x 16 skipped more
// but cost 8 % more on frames where every block is refined: each repeats
// the filter's taps at its sides.) A block at any quarter position
// is then one plane read or the average of two. Header-only and plain C++,
// so that the block searches (which link no Qt) and the quality measures
// share it.
#pragma once

#include "core/luma_plane.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#include <immintrin.h>
#define MECOMPARE_AVX2 __attribute__((target("avx2")))
#endif
#include <cstddef>
#include <cstdint>
#include <vector>

// Where the samples of a quarter position come from: a plane of
// HalfSamplePlanes (0 whole pixels, the frame; 1 b (x + ½, y), 2 h
// (x, y + ½), 3 j (x + ½, y + ½)) and an offset in whole pixels.
struct SampleSource {
    int8_t plane, dx, dy;
};

class HalfSamplePlanes {
public:
    // How the rows are filtered: both give the same bytes.
    enum class Path { sse2, avx2 };
    static bool available(Path path)
    {
#ifdef __SSE2__
        static const bool avx2 = __builtin_cpu_supports("avx2");
        return path == Path::sse2 || avx2;
#else
        return false;
#endif
    }
    // The fastest path of this processor, or path (tests: one that is available).
    explicit HalfSamplePlanes(Path path = available(Path::avx2) ? Path::avx2 : Path::sse2) : path_(path) {}

    // Takes frame as the one whose half samples are read next; none is made
    // yet. Reuses its memory, so a pass after the first of the same size
    // allocates nothing.
    void setFrame(const LumaView& frame)
    {
        frame_ = frame;
        const size_t n = size_t(frame.width) * size_t(frame.height);
        b_.resize(n);
        h_.resize(n);
        j_.resize(n);
        sums_.resize(size_t(frame.width));
        made_.assign(size_t((frame.height + bandHeight - 1) / bandHeight), 0);
    }

    // Makes the half samples of elements [x0, x1) x [y0, y1) (of the frame)
    // that are not made yet, with the rest of their bands.
    void make(int x0, int y0, int x1, int y1)
    {
        y0 = std::max(y0, 0);
        y1 = std::min(y1, frame_.height);
        if (x1 <= std::max(x0, 0) || std::min(x1, frame_.width) <= x0 || y1 <= y0) return;
        for (int band = y0 / bandHeight; band <= (y1 - 1) / bandHeight; ++band)
            if (!made_[size_t(band)]) {
                makeRows(band * bandHeight, std::min(frame_.height, (band + 1) * bandHeight));
                made_[size_t(band)] = 1;
            }
    }
    // Every half sample, as a pass whose blocks read everywhere makes them.
    void makeAll() { make(0, 0, frame_.width, frame_.height); }

    // The top-left sample of source s's block for a block whose whole-pixel
    // corner is (x, y); the half samples it covers must be made.
    const uint8_t* block(SampleSource s, int x, int y, ptrdiff_t& stride) const
    {
        x += s.dx;
        y += s.dy;
        if (s.plane == 0) {
            stride = frame_.stride;
            return frame_.row(y) + x;
        }
        stride = frame_.width;
        const uint8_t* const planes[] = {nullptr, b_.data(), h_.data(), j_.data()};
        return planes[s.plane] + ptrdiff_t(y) * frame_.width + x;
    }

    const LumaView& frame() const { return frame_; }

private:
    static int tap(int e, int f, int g, int h, int i, int j) { return e - 5 * f + 20 * g + 20 * h - 5 * i + j; }
    static uint8_t clip(int v) { return uint8_t(std::clamp(v, 0, 255)); }

#ifdef __SSE2__
    // Eight bytes widened to 16 bits, and eight 16-bit values clipped to bytes.
    static __m128i load8(const uint8_t* p)
    {
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
    }
    static void store8(uint8_t* p, __m128i v)
    {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v));
    }
    // The filter on eight lanes of bytes: at most 42 * 255 in magnitude, so 16 bits.
    static __m128i tap8(const __m128i* v)
    {
        const __m128i outer = _mm_add_epi16(v[0], v[5]);
        const __m128i near = _mm_mullo_epi16(_mm_add_epi16(v[1], v[4]), _mm_set1_epi16(5));
        const __m128i centre = _mm_mullo_epi16(_mm_add_epi16(v[2], v[3]), _mm_set1_epi16(20));
        return _mm_add_epi16(_mm_sub_epi16(outer, near), centre);
    }
    // b of eight samples from the bytes from in.
    static void eight(const uint8_t* in, uint8_t* out)
    {
        __m128i v[6];
        for (int t = 0; t < 6; ++t) v[t] = load8(in + t);
        store8(out, _mm_srai_epi16(_mm_add_epi16(tap8(v), _mm_set1_epi16(16)), 5));
    }
    // j of eight samples from the 16-bit sums from s, in 32 bits: pairs of
    // taps multiplied and added.
    static void eight(const int16_t* s, uint8_t* out)
    {
        __m128i v[6];
        for (int t = 0; t < 6; ++t) v[t] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + t));
        const __m128i c01 = _mm_setr_epi16(1, -5, 1, -5, 1, -5, 1, -5), c23 = _mm_set1_epi16(20),
                      c45 = _mm_setr_epi16(-5, 1, -5, 1, -5, 1, -5, 1), round = _mm_set1_epi32(512);
        const __m128i lo = _mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(v[0], v[1]), c01),
                                                       _mm_madd_epi16(_mm_unpacklo_epi16(v[2], v[3]), c23)),
                                         _mm_madd_epi16(_mm_unpacklo_epi16(v[4], v[5]), c45));
        const __m128i hi = _mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(v[0], v[1]), c01),
                                                       _mm_madd_epi16(_mm_unpackhi_epi16(v[2], v[3]), c23)),
                                         _mm_madd_epi16(_mm_unpackhi_epi16(v[4], v[5]), c45));
        store8(out, _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(lo, round), 10),
                                    _mm_srai_epi32(_mm_add_epi32(hi, round), 10)));
    }
#endif

    // One row of b (from the frame's bytes) or of j (from the vertical
    // sums), from column x on: eight samples at a time where all six taps
    // lie inside the row, one at a time with the border repeated elsewhere.
    template <class T>
    static void filterRow(const T* in, uint8_t* out, int w, int x)
    {
        auto one = [&](int x) { filterOne(in, out, w, x); };
        const int inner0 = std::min(2, w), inner1 = std::max(inner0, w - 3);
        for (; x < inner0; ++x) one(x);
#ifdef __SSE2__
        for (; x + 8 <= inner1; x += 8) eight(in + x - 2, out + x);
#endif
        for (; x < w; ++x) one(x);
    }

    // One sample of such a row, the border repeated.
    template <class T>
    static void filterOne(const T* in, uint8_t* out, int w, int x)
    {
        constexpr int round = sizeof(T) == 1 ? 16 : 512, shift = sizeof(T) == 1 ? 5 : 10;
        auto at = [&](int x) { return int(in[std::clamp(x, 0, w - 1)]); };
        out[x] = clip((tap(at(x - 2), at(x - 1), at(x), at(x + 1), at(x + 2), at(x + 3)) + round) >> shift);
    }

    static constexpr int bandHeight = 16;

    // Rows [y0, y1) of the three planes.
    void makeRows(int y0, int y1)
    {
        for (int y = y0; y < y1; ++y) {
#ifdef __SSE2__
            if (path_ == Path::avx2) {
                makeRowAvx2(y);
                continue;
            }
#endif
            const int w = frame_.width;
            int16_t* sums = sums_.data();
            sumRow(y, 0);
            filterRow(frame_.row(y), b_.data() + size_t(y) * size_t(w), w, 0);
            filterRow(static_cast<const int16_t*>(sums), j_.data() + size_t(y) * size_t(w), w, 0);
        }
    }

    // The six rows whose pixels a column's vertical taps at row y read.
    void tapRows(int y, const uint8_t* rows[6]) const
    {
        for (int t = 0; t < 6; ++t) rows[t] = frame_.row(std::clamp(y - 2 + t, 0, frame_.height - 1));
    }

    // The vertical sums of row y's column taps from column x on: h, and j's
    // intermediates.
    void sumRow(int y, int x)
    {
        const int w = frame_.width;
        const uint8_t* rows[6];
        tapRows(y, rows);
        int16_t* sums = sums_.data();
        uint8_t* hRow = h_.data() + size_t(y) * size_t(w);
        {
#ifdef __SSE2__
            for (; x + 8 <= w; x += 8) {
                __m128i v[6];
                for (int t = 0; t < 6; ++t) v[t] = load8(rows[t] + x);
                const __m128i s = tap8(v);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + x), s);
                store8(hRow + x, _mm_srai_epi16(_mm_add_epi16(s, _mm_set1_epi16(16)), 5));
            }
#endif
            for (; x < w; ++x) {
                const int s = tap(rows[0][x], rows[1][x], rows[2][x], rows[3][x], rows[4][x], rows[5][x]);
                sums[x] = int16_t(s);
                hRow[x] = clip((s + 16) >> 5);
            }
        }
    }

#ifdef __SSE2__
    // Row y sixteen samples at a time, the rest as the SSE2 path does it.
    MECOMPARE_AVX2 void makeRowAvx2(int y)
    {
        const int w = frame_.width;
        const uint8_t* rows[6];
        tapRows(y, rows);
        int16_t* sums = sums_.data();
        uint8_t* hRow = h_.data() + size_t(y) * size_t(w);
        int x = 0;
        for (; x + 16 <= w; x += 16) {
            __m256i v[6];
            for (int t = 0; t < 6; ++t) v[t] = load16(rows[t] + x);
            const __m256i s = tap16(v);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + x), s);
            store16(hRow + x, _mm256_srai_epi16(_mm256_add_epi16(s, _mm256_set1_epi16(16)), 5));
        }
        sumRow(y, x);
        uint8_t* bRow = b_.data() + size_t(y) * size_t(w);
        uint8_t* jRow = j_.data() + size_t(y) * size_t(w);
        const int inner0 = std::min(2, w), inner1 = std::max(inner0, w - 3);
        for (x = 0; x < inner0; ++x) {
            filterOne(frame_.row(y), bRow, w, x);
            filterOne(static_cast<const int16_t*>(sums), jRow, w, x);
        }
        for (; x + 16 <= inner1; x += 16) {
            sixteen(frame_.row(y) + x - 2, bRow + x);
            sixteen(sums + x - 2, jRow + x);
        }
        filterRow(frame_.row(y), bRow, w, x);
        filterRow(static_cast<const int16_t*>(sums), jRow, w, x);
    }

    // Sixteen bytes widened to 16 bits, and sixteen 16-bit values clipped to bytes.
    MECOMPARE_AVX2 static __m256i load16(const uint8_t* p)
    {
        return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
    MECOMPARE_AVX2 static void store16(uint8_t* p, __m256i v)
    {
        // packus works within each half: the two low quarters hold the bytes.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(v, v), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(packed));
    }
    MECOMPARE_AVX2 static __m256i tap16(const __m256i* v)
    {
        const __m256i outer = _mm256_add_epi16(v[0], v[5]);
        const __m256i near = _mm256_mullo_epi16(_mm256_add_epi16(v[1], v[4]), _mm256_set1_epi16(5));
        const __m256i centre = _mm256_mullo_epi16(_mm256_add_epi16(v[2], v[3]), _mm256_set1_epi16(20));
        return _mm256_add_epi16(_mm256_sub_epi16(outer, near), centre);
    }
    // b of sixteen samples from the bytes from in.
    MECOMPARE_AVX2 static void sixteen(const uint8_t* in, uint8_t* out)
    {
        __m256i v[6];
        for (int t = 0; t < 6; ++t) v[t] = load16(in + t);
        store16(out, _mm256_srai_epi16(_mm256_add_epi16(tap16(v), _mm256_set1_epi16(16)), 5));
    }
    // j of sixteen samples from the 16-bit sums from s (unpack and pack both
    // work within each half, so the lanes come back in order).
    MECOMPARE_AVX2 static void sixteen(const int16_t* s, uint8_t* out)
    {
        __m256i v[6];
        for (int t = 0; t < 6; ++t) v[t] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + t));
        const __m256i c01 = _mm256_setr_epi16(1, -5, 1, -5, 1, -5, 1, -5, 1, -5, 1, -5, 1, -5, 1, -5),
                      c23 = _mm256_set1_epi16(20),
                      c45 = _mm256_setr_epi16(-5, 1, -5, 1, -5, 1, -5, 1, -5, 1, -5, 1, -5, 1, -5, 1),
                      round = _mm256_set1_epi32(512);
        const __m256i lo =
            _mm256_add_epi32(_mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(v[0], v[1]), c01),
                                              _mm256_madd_epi16(_mm256_unpacklo_epi16(v[2], v[3]), c23)),
                             _mm256_madd_epi16(_mm256_unpacklo_epi16(v[4], v[5]), c45));
        const __m256i hi =
            _mm256_add_epi32(_mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(v[0], v[1]), c01),
                                              _mm256_madd_epi16(_mm256_unpackhi_epi16(v[2], v[3]), c23)),
                             _mm256_madd_epi16(_mm256_unpackhi_epi16(v[4], v[5]), c45));
        store16(out, _mm256_packs_epi32(_mm256_srai_epi32(_mm256_add_epi32(lo, round), 10),
                                        _mm256_srai_epi32(_mm256_add_epi32(hi, round), 10)));
    }
#endif

    LumaView frame_;
    PlaneBytes b_, h_, j_; // made band by band
    std::vector<int16_t> sums_;
    std::vector<uint8_t> made_; // per band
    Path path_;
};

// Where the samples of quarter position (4x + fx, 4y + fy) come from: two
// samples (offsets from (x, y)) whose rounded-up average it is; integer and
// half positions name one sample twice.
struct QuarterSources {
    SampleSource first, second;
    bool single() const
    {
        return first.plane == second.plane && first.dx == second.dx && first.dy == second.dy;
    }
};
// Indexed [fy][fx]; the standard's letters in the comments.
inline constexpr QuarterSources quarterSources[4][4] = {
    {{{0, 0, 0}, {0, 0, 0}},  // G
     {{0, 0, 0}, {1, 0, 0}},  // a = (G + b + 1) >> 1
     {{1, 0, 0}, {1, 0, 0}},  // b
     {{0, 1, 0}, {1, 0, 0}}}, // c = (H + b + 1) >> 1
    {{{0, 0, 0}, {2, 0, 0}},  // d = (G + h + 1) >> 1
     {{1, 0, 0}, {2, 0, 0}},  // e = (b + h + 1) >> 1
     {{1, 0, 0}, {3, 0, 0}},  // f = (b + j + 1) >> 1
     {{1, 0, 0}, {2, 1, 0}}}, // g = (b + m + 1) >> 1
    {{{2, 0, 0}, {2, 0, 0}},  // h
     {{2, 0, 0}, {3, 0, 0}},  // i = (h + j + 1) >> 1
     {{3, 0, 0}, {3, 0, 0}},  // j
     {{3, 0, 0}, {2, 1, 0}}}, // k = (j + m + 1) >> 1
    {{{0, 0, 1}, {2, 0, 0}},  // n = (M + h + 1) >> 1
     {{2, 0, 0}, {1, 0, 1}},  // p = (h + s + 1) >> 1
     {{3, 0, 0}, {1, 0, 1}},  // q = (j + s + 1) >> 1
     {{2, 1, 0}, {1, 0, 1}}}, // r = (m + s + 1) >> 1
};

// The w x h block whose top-left sample lies at quarter position (qx, qy),
// 0 <= qx <= 4 (W - w), 0 <= qy <= 4 (H - h), written to out, from half
// samples made before: those of [qx / 4, qx / 4 + w] x [qy / 4, qy / 4 + h].
inline void interpolateMadeBlock(const HalfSamplePlanes& planes, int qx, int qy, int w, int h, uint8_t* out,
                                 ptrdiff_t outStride)
{
    const int x = qx >> 2, y = qy >> 2;
    const QuarterSources& q = quarterSources[qy & 3][qx & 3];
    ptrdiff_t s1, s2;
    const uint8_t* a = planes.block(q.first, x, y, s1);
    const uint8_t* b = planes.block(q.second, x, y, s2);
    for (int row = 0; row < h; ++row, a += s1, b += s2, out += outStride) {
        int col = 0;
#ifdef __SSE2__
        // pavgb is (a + b + 1) >> 1.
        for (; col + 16 <= w; col += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + col),
                             _mm_avg_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + col)),
                                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + col))));
#endif
        for (; col < w; ++col) out[col] = uint8_t((a[col] + b[col] + 1) >> 1);
    }
}

// The same, making the half samples it reads first.
inline void interpolateBlock(HalfSamplePlanes& planes, int qx, int qy, int w, int h, uint8_t* out,
                             ptrdiff_t outStride)
{
    planes.make(qx >> 2, qy >> 2, (qx >> 2) + w + 1, (qy >> 2) + h + 1);
    interpolateMadeBlock(planes, qx, qy, w, h, out, outStride);
}
