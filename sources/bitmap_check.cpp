#include "sources/bitmap_check.h"

#include <cstdint>
#include <cstdlib>

namespace {

uint32_t u16(const QByteArray& b, qsizetype at) { return uint8_t(b[at]) | uint32_t(uint8_t(b[at + 1])) << 8; }
uint32_t u32(const QByteArray& b, qsizetype at) { return u16(b, at) | u16(b, at + 2) << 16; }

// Walks RLE4/RLE8 codes without writing a pixel: every run and delta must
// stay inside the image, and the codes must end before the data does.
std::string rleProblem(const QByteArray& b, qsizetype at, int64_t width, int64_t height, int bitsPerPixel)
{
    int64_t x = 0, y = 0;
    const qsizetype end = b.size();
    while (at + 1 < end) {
        const uint32_t count = uint8_t(b[at]), code = uint8_t(b[at + 1]);
        at += 2;
        if (count > 0) { // a run of count pixels
            x += count;
            if (x > width || y >= height) return "a run of pixels goes past the image";
            continue;
        }
        if (code == 0) { // end of line
            x = 0;
            ++y;
            if (y > height) return "the rows go past the image";
        } else if (code == 1) { // end of bitmap
            return {};
        } else if (code == 2) { // move by (dx, dy)
            if (at + 1 >= end) break;
            x += uint8_t(b[at]);
            y += uint8_t(b[at + 1]);
            at += 2;
            if (x > width || y > height) return "a move goes past the image";
        } else { // code pixels stored as they are, padded to 16 bits
            x += code;
            if (x > width || y >= height) return "a run of pixels goes past the image";
            const qsizetype bytes = bitsPerPixel == 8 ? code : (code + 1) / 2;
            at += (bytes + 1) & ~qsizetype(1);
            if (at > end) break;
        }
    }
    return "the pixel data is cut short";
}

// What is wrong with the file, reading its header into h on the way.
std::string problemOf(const QByteArray& b, BitmapHeader& h)
{
    if (b.size() < 14 + 12 || b[0] != 'B' || b[1] != 'M') return "it is not a bitmap file";
    const uint32_t offset = u32(b, 10);
    const uint32_t infoSize = u32(b, 14);
    int64_t width, height;
    uint32_t bitsPerPixel, compression = 0;
    if (infoSize == 12) { // the old OS/2 header: 16-bit dimensions
        width = u16(b, 18);
        height = u16(b, 20);
        bitsPerPixel = u16(b, 24);
    } else if (infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 64 || infoSize == 108 ||
               infoSize == 124) {
        if (b.size() < 14 + 40) return "the header is cut short";
        width = int32_t(u32(b, 18));
        height = int32_t(u32(b, 22));
        bitsPerPixel = u16(b, 28);
        compression = u32(b, 30);
    } else {
        return "its header is of no known kind";
    }
    h = {offset, infoSize, width, height, bitsPerPixel, compression};
    if (qsizetype(14 + infoSize) > b.size()) return "the header is cut short";
    const int64_t rows = std::llabs(height);
    if (width <= 0 || height == 0) return "its width or height is zero or negative";
    if (width > maxBitmapSide || rows > maxBitmapSide || width * rows > maxBitmapPixels)
        return "it is too large: " + std::to_string(width) + " x " + std::to_string(rows) + " pixels";
    if (offset > uint32_t(b.size())) return "its pixel data lies beyond the end of the file";

    switch (compression) {
    case 0: // plain rows
    case 3: // plain rows with bit-field masks
    case 6: {
        if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 &&
            bitsPerPixel != 24 && bitsPerPixel != 32)
            return "it has " + std::to_string(bitsPerPixel) + " bits per pixel";
        if (compression != 0 && bitsPerPixel != 16 && bitsPerPixel != 32) return "its bit fields need 16 or 32 bits per pixel";
        const int64_t stride = (width * bitsPerPixel + 31) / 32 * 4;
        if (int64_t(offset) + stride * rows > b.size()) return "the pixel data is cut short";
        return {};
    }
    case 1:
    case 2:
        if ((compression == 1 && bitsPerPixel != 8) || (compression == 2 && bitsPerPixel != 4))
            return "its run-length coding does not match its bits per pixel";
        if (height < 0) return "run-length coded rows cannot run top-down";
        return rleProblem(b, offset, width, rows, int(bitsPerPixel));
    default:
        return "its compression (" + std::to_string(compression) + ") is not one we read";
    }
}

} // namespace

std::string bitmapProblem(const QByteArray& bytes, BitmapHeader* header)
{
    BitmapHeader h;
    std::string problem = problemOf(bytes, h);
    if (problem.empty() && header) *header = h;
    return problem;
}
