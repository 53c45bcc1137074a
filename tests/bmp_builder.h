// Bitmap files byte by byte, for hostile inputs and the fuzzing seeds: every
// header field can be set to what a strange or broken encoder writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct BmpLayout {
    int32_t width = 352;
    int32_t height = 288; // negative: top-down rows
    uint16_t bitsPerPixel = 24;
    uint32_t compression = 0; // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    std::vector<uint32_t> palette; // 0x00RRGGBB entries
    std::vector<uint32_t> masks;   // red, green, blue (and alpha) for bit fields
    std::optional<uint32_t> pixelOffset;  // default: right after the headers
    std::optional<uint32_t> colorsUsed;   // default: the palette size
    uint32_t infoHeaderSize = 40;         // 40, or 108 for a V4 header with masks
    std::string pixels;                   // the pixel data as stored
};

std::string buildBmp(const BmpLayout& layout);

// Rows of 24-bit pixels (bottom-up unless the height is negative), each
// padded to 4 bytes; colour(x, y) gives 0x00RRGGBB with y counted from the top.
template <class F>
std::string rows24(int width, int height, F colour)
{
    const int h = height < 0 ? -height : height;
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    std::string out(stride * size_t(h), '\0');
    for (int row = 0; row < h; ++row) {
        const int y = height < 0 ? row : h - 1 - row;
        for (int x = 0; x < width; ++x) {
            const uint32_t c = colour(x, y);
            out[row * stride + 3 * x] = char(c & 0xFF);
            out[row * stride + 3 * x + 1] = char((c >> 8) & 0xFF);
            out[row * stride + 3 * x + 2] = char((c >> 16) & 0xFF);
        }
    }
    return out;
}

// A picture in one of the encodings users meet, with the colour that each of
// its pixels must read as (0x00RRGGBB, y from the top).
struct BitmapVariant {
    std::string name;
    std::string bytes;
    int width, height; // height as shown, always positive
    std::vector<uint32_t> expected; // row-major, top row first
};

// 1, 4, 8, 16, 24 and 32 bits; RLE4 and RLE8; bit-field masks; top-down;
// odd widths with row padding; the old 12-byte header; smaller, larger and
// much larger than a frame.
std::vector<BitmapVariant> bitmapVariants();
