#include "core/picture_luma.h"

#include "core/colour_rows.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstring>

namespace {

#ifdef __SSE2__
// Four pixels' (299 R + 587 G + 114 B + 500) / 1000: the weighted sum in
// 32-bit lanes by two multiply-adds of 16-bit pairs, and the division as
// (x * 4294968) >> 32, which equals x / 1000 for every x up to 2^18 (the sum
// is at most 255500).
inline __m128i lumaOfFour(__m128i p)
{
    const __m128i low = _mm_set1_epi32(0xFF);
    const __m128i r = _mm_and_si128(_mm_srli_epi32(p, 16), low);
    const __m128i g = _mm_and_si128(_mm_srli_epi32(p, 8), low);
    const __m128i b = _mm_and_si128(p, low);
    const __m128i rg = _mm_or_si128(r, _mm_slli_epi32(g, 16));
    const __m128i b1 = _mm_or_si128(b, _mm_set1_epi32(1 << 16));
    const __m128i x = _mm_add_epi32(_mm_madd_epi16(rg, _mm_set1_epi32(299 | 587 << 16)),
                                    _mm_madd_epi16(b1, _mm_set1_epi32(114 | 500 << 16)));
    const __m128i m = _mm_set1_epi32(4294968);
    const __m128i even = _mm_srli_epi64(_mm_mul_epu32(x, m), 32);
    const __m128i odd = _mm_and_si128(_mm_mul_epu32(_mm_srli_epi64(x, 32), m), _mm_set_epi32(-1, 0, -1, 0));
    return _mm_or_si128(even, odd);
}
#endif

// The integer luma of n pixels, eight at a time where SSE2 is there; the
// same bytes as lumaOf.
void lumaRow(const QRgb* in, int n, uint8_t* out)
{
    int x = 0;
#ifdef __SSE2__
    for (; x + 8 <= n; x += 8) {
        const __m128i a = lumaOfFour(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)));
        const __m128i b = lumaOfFour(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x + 4)));
        const __m128i words = _mm_packs_epi32(a, b);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(words, words));
    }
#endif
    for (; x < n; ++x) out[x] = lumaOf(qRed(in[x]), qGreen(in[x]), qBlue(in[x]));
}

} // namespace

void fillPictureLuma(const QImage& picture, LumaPlane& out)
{
    out.resize(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y)
        lumaRow(reinterpret_cast<const QRgb*>(picture.constScanLine(y)), picture.width(), &out.at(0, y));
}

void fillViewLuma(const QImage& picture, LumaPlane& out)
{
    out.resize(frameWidth, frameHeight);
    for (int y = 0; y < frameHeight; ++y) {
        const PictureRow in = pictureRow(picture, y);
        uint8_t* row = &out.at(0, y);
        lumaRow(in.pixels, in.inside, row);
        std::memset(row + in.inside, 255, size_t(frameWidth - in.inside));
    }
}

void LumaPair::fill(Slot& slot, Size size, const Input& in)
{
    slot.key = in.picture.cacheKey();
    slot.size = size;
    slot.given = nullptr;
    const LumaPlane* given = in.sourceLuma.get();
    // A source's luma is taken when it fits the picture, or when there is
    // no picture (a source asked for the luma alone).
    if (given && !in.picture.isNull() && (given->width != in.picture.width() || given->height != in.picture.height()))
        given = nullptr;
    if (!given) {
        if (size == Size::view)
            fillViewLuma(in.picture, slot.made);
        else
            fillPictureLuma(in.picture, slot.made);
        return;
    }
    if (size == Size::own || (given->width == frameWidth && given->height == frameHeight)) {
        slot.given = in.sourceLuma;
        return;
    }
    // The view of the source's luma: its top-left, 255 beyond it.
    slot.made.resize(frameWidth, frameHeight);
    const int inside = std::min(given->width, frameWidth);
    for (int y = 0; y < frameHeight; ++y) {
        uint8_t* row = &slot.made.at(0, y);
        const int copied = y < given->height ? inside : 0;
        if (copied) std::memcpy(row, given->view().row(y), size_t(copied));
        std::memset(row + copied, 255, size_t(frameWidth - copied));
    }
}

void LumaPair::update(Size size, const Input& frameT, const Input& frameT1)
{
    auto holds = [size](const Slot& slot, const QImage& picture) {
        return picture.cacheKey() != 0 && slot.key == picture.cacheKey() && slot.size == size;
    };
    // Frame T already converted, as last pass's T + 1 or as T again?
    if (holds(slots_[1 - t_], frameT.picture))
        t_ = 1 - t_;
    else if (!holds(slots_[t_], frameT.picture))
        fill(slots_[t_], size, frameT);
    if (!holds(slots_[1 - t_], frameT1.picture)) fill(slots_[1 - t_], size, frameT1);
}
