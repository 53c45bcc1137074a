// A look at a bitmap file's headers (and, for RLE, its run codes) before it
// is decoded: what the decoder would pass over in silence, a truncated file,
// runs past the image, absurd dimensions, is refused here with a reason.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <string>

// Frames are 352 x 288; far larger headers are refused before any
// allocation of pixels.
constexpr int maxBitmapSide = 16384;
constexpr int64_t maxBitmapPixels = int64_t(4096) * 4096;

// The header fields the check reads (the old 12-byte header has no
// compression: 0).
struct BitmapHeader {
    uint32_t pixelOffset = 0;
    uint32_t infoSize = 0;
    int64_t width = 0;
    int64_t height = 0; // negative: top-down rows
    uint32_t bitsPerPixel = 0;
    uint32_t compression = 0;
};

// Empty when the file is fit to decode, else what is wrong with it. When
// header is given and the file is fit, it receives the header's fields.
std::string bitmapProblem(const QByteArray& bytes, BitmapHeader* header = nullptr);
