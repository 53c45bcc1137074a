#include "blocks/sub_block_sads.h"

#include <algorithm>
#include <cstdlib>
#include <emmintrin.h>

void subBlockSadsScalar(const uint8_t* cur, ptrdiff_t cs, const uint8_t* ref, ptrdiff_t rs, uint16_t out[16])
{
    std::fill_n(out, 16, uint16_t(0));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            out[(y / 4) * 4 + x / 4] += uint16_t(std::abs(int(cur[y * cs + x]) - int(ref[y * rs + x])));
}

// Each row's 16 absolute differences are four 4-byte groups, one per
// sub-block of the band. Interleaving two rows' groups by 32 bits puts two
// sub-blocks' eight bytes of those rows in each 64-bit half, which
// _mm_sad_epu8 sums: four such sums give a band's four sub-blocks.
void subBlockSadsSse2(const uint8_t* cur, ptrdiff_t cs, const uint8_t* ref, ptrdiff_t rs, uint16_t out[16])
{
    const __m128i zero = _mm_setzero_si128();
    auto row = [&](int y) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cur + y * cs));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ref + y * rs));
        return _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a));
    };
    for (int band = 0; band < 4; ++band) {
        const int y = 4 * band;
        const __m128i d0 = row(y), d1 = row(y + 1), d2 = row(y + 2), d3 = row(y + 3);
        // sub-blocks 0 and 1 in the halves of first, 2 and 3 in those of second
        const __m128i first = _mm_add_epi64(_mm_sad_epu8(_mm_unpacklo_epi32(d0, d1), zero),
                                            _mm_sad_epu8(_mm_unpacklo_epi32(d2, d3), zero));
        const __m128i second = _mm_add_epi64(_mm_sad_epu8(_mm_unpackhi_epi32(d0, d1), zero),
                                             _mm_sad_epu8(_mm_unpackhi_epi32(d2, d3), zero));
        uint16_t* sums = out + y;
        sums[0] = uint16_t(_mm_cvtsi128_si32(first));
        sums[1] = uint16_t(_mm_cvtsi128_si32(_mm_srli_si128(first, 8)));
        sums[2] = uint16_t(_mm_cvtsi128_si32(second));
        sums[3] = uint16_t(_mm_cvtsi128_si32(_mm_srli_si128(second, 8)));
    }
}

int partIndex(const SubBlockRect& r)
{
    const int q = (r.row / 2) * 2 + r.column / 2; // the 8 x 8 holding the top-left sub-block
    const int c = r.column % 2, w = r.columns, h = r.rows, top = r.row % 2;
    if (r.column < 0 || r.row < 0 || r.column + w > 4 || r.row + h > 4) return -1;
    if (w == 4 && h == 4) return r.column == 0 && r.row == 0 ? 0 : -1;
    if (w == 4 && h == 2) return r.column == 0 && top == 0 ? 1 + r.row / 2 : -1;
    if (w == 2 && h == 4) return r.row == 0 && c == 0 ? 3 + r.column / 2 : -1;
    if (w == 2 && h == 2) return c == 0 && top == 0 ? eightByEightPart(q) : -1;
    if (w == 2 && h == 1) return c == 0 ? eightByEightPart(q) + 1 + top : -1;
    if (w == 1 && h == 2) return top == 0 ? eightByEightPart(q) + 3 + c : -1;
    if (w == 1 && h == 1) return eightByEightPart(q) + 5 + 2 * top + c;
    return -1;
}

void partSadsOf(const uint16_t s[16], uint16_t parts[macroblockParts])
{
    uint16_t eightByEight[4];
    for (int q = 0; q < 4; ++q) {
        const int first = (q / 2) * 8 + (q % 2) * 2; // its top-left sub-block
        const uint16_t a = s[first], b = s[first + 1], c = s[first + 4], d = s[first + 5];
        uint16_t* p = parts + eightByEightPart(q);
        p[0] = eightByEight[q] = uint16_t(a + b + c + d);
        p[1] = uint16_t(a + b);
        p[2] = uint16_t(c + d);
        p[3] = uint16_t(a + c);
        p[4] = uint16_t(b + d);
        p[5] = a;
        p[6] = b;
        p[7] = c;
        p[8] = d;
    }
    parts[1] = uint16_t(eightByEight[0] + eightByEight[1]);
    parts[2] = uint16_t(eightByEight[2] + eightByEight[3]);
    parts[3] = uint16_t(eightByEight[0] + eightByEight[2]);
    parts[4] = uint16_t(eightByEight[1] + eightByEight[3]);
    parts[0] = uint16_t(parts[1] + parts[2]);
}

SubBlockSadFunction subBlockSadFunction(SadPath path)
{
    return path == SadPath::scalar ? subBlockSadsScalar : subBlockSadsSse2;
}

void SubBlockSads::startPass(const LumaView& reference, const LumaView& current, int range, SadPath path)
{
    kernel_ = subBlockSadFunction(path);
    referencePixels_ = reference.pixels;
    currentPixels_ = current.pixels;
    referenceStride_ = reference.stride;
    currentStride_ = current.stride;
    range_ = range;
    side_ = 2 * range + 1;
    stamp_ = 0;
    sums_.assign(size_t(side_) * size_t(side_), Sums{0, {}});
}

void SubBlockSads::startMacroblock(int x, int y)
{
    currentBlock_ = currentPixels_ + ptrdiff_t(y) * currentStride_ + x;
    referenceBlock_ = referencePixels_ + ptrdiff_t(y) * referenceStride_ + x;
    ++stamp_;
}

void SubBlockSads::fill(Displacement d, Sums& sums)
{
    sums.stamp = stamp_;
    alignas(16) uint16_t subBlocks[16];
    kernel_(currentBlock_, currentStride_, referenceBlock_ + ptrdiff_t(d.dy) * referenceStride_ + d.dx,
            referenceStride_, subBlocks);
    partSadsOf(subBlocks, sums.parts.data());
}
