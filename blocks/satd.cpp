#include "blocks/satd.h"

#include <cstdlib>

namespace {

// The 4 x 4 Hadamard transform of d in place, by butterflies: rows, then columns.
void hadamard4x4(int d[16])
{
    for (int i = 0; i < 16; i += 4) {
        const int s0 = d[i] + d[i + 1], s1 = d[i] - d[i + 1], s2 = d[i + 2] + d[i + 3], s3 = d[i + 2] - d[i + 3];
        d[i] = s0 + s2;
        d[i + 1] = s1 + s3;
        d[i + 2] = s0 - s2;
        d[i + 3] = s1 - s3;
    }
    for (int i = 0; i < 4; ++i) {
        const int s0 = d[i] + d[i + 4], s1 = d[i] - d[i + 4], s2 = d[i + 8] + d[i + 12], s3 = d[i + 8] - d[i + 12];
        d[i] = s0 + s2;
        d[i + 4] = s1 + s3;
        d[i + 8] = s0 - s2;
        d[i + 12] = s1 - s3;
    }
}

} // namespace

uint32_t satd(const uint8_t* current, ptrdiff_t currentStride, const uint8_t* reference, ptrdiff_t referenceStride,
              int width, int height)
{
    uint32_t total = 0;
    for (int y = 0; y < height; y += 4)
        for (int x = 0; x < width; x += 4) {
            int d[16];
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    d[4 * r + c] = int(current[(y + r) * currentStride + x + c]) -
                                   int(reference[(y + r) * referenceStride + x + c]);
            hadamard4x4(d);
            uint32_t s = 0;
            for (int v : d) s += uint32_t(std::abs(v));
            total += (s + 1) >> 1;
        }
    return total;
}
