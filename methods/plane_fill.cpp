// Reading the pictures of a pass into the methods' planes: the packed
// colours, TSS's column-major planes and Optical Flow's luminance. Every read
// of a picture's pixels is here; the searches work on the filled planes only.
#include "methods/methods.h"

#include "core/colour_rows.h"

void fillColourPlanes(const QImage& frameT, const QImage& frameT1, Plane& planeT, Plane& planeT1)
{
    for (int y = 0; y < frameHeight; ++y) {
        readColourRow(frameT, y, &planeT.at(0, y));
        readColourRow(frameT1, y, &planeT1.at(0, y));
    }
}

// Row by row: a row read at once, then spread into the column-major plane.
void fillTssPlane(TssPlane& plane, const QImage& picture)
{
    int32_t row[frameWidth];
    for (int y = 0; y < frameHeight; ++y) {
        readColourRow(picture, y, row);
        for (int x = 0; x < frameWidth; ++x) plane.at(x, y) = row[x];
    }
}

namespace {

// The double-precision weights 0.299, 0.587 and 0.114 times 2^56, exactly.
// Their sum is 2^56 - 3, so grey v gives v - 1 and white gives 254; the
// integer form equals the exact extended-precision sum, truncated.
constexpr uint64_t weightR = 21545220617340452ULL;
constexpr uint64_t weightG = 42297807700263696ULL;
constexpr uint64_t weightB = 8214565720323785ULL;

// The products byte * weight for every byte value: a sum of three table
// entries is exactly the sum of the three products (the vectorised 64-bit
// multiplications cost more than the lookups).
struct WeightTables {
    uint64_t r[256], g[256], b[256];
    constexpr WeightTables() : r(), g(), b()
    {
        for (uint64_t v = 0; v < 256; ++v) {
            r[v] = v * weightR;
            g[v] = v * weightG;
            b[v] = v * weightB;
        }
    }
};
constexpr WeightTables weighted;

inline int32_t luminance(uint32_t r, uint32_t g, uint32_t b)
{
    return int32_t((weighted.r[r] + weighted.g[g] + weighted.b[b]) >> 56);
}

} // namespace

void fillLuminance(const QImage& picture, Plane& out)
{
    for (int y = 0; y < frameHeight; ++y) {
        const PictureRow in = pictureRow(picture, y);
        int32_t* row = &out.at(0, y);
        for (int x = 0; x < in.inside; ++x) {
            const QRgb p = in.pixels[x];
            row[x] = luminance((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        }
        for (int x = in.inside; x < frameWidth; ++x) row[x] = luminance(255, 255, 255);
    }
}

int32_t pixelLuminance(uint32_t r, uint32_t g, uint32_t b)
{
    return int32_t((uint64_t(r) * weightR + uint64_t(g) * weightG + uint64_t(b) * weightB) >> 56);
}
