// How the video fuzz target turns bytes into a file and options, shared with
// the seed writer so that seeds mean what the target reads them as.
//
// First byte 'Y': the bytes are a .y4m file (they start "YUV4MPEG2" when
// sane); scaled when the input's length is odd.
// First two bytes 0: a coded elementary stream (H.264 Annex B, MPEG-4 Visual,
// MPEG-2, whatever FFmpeg's probe makes of it) read with its decoder's
// motion vectors; never scaled.
// Otherwise a raw .yuv file of the same bytes, with byte 0 choosing the
// pixel format (bits 0-2) and scale (bit 3), and bytes 1 and 2 the
// picture's width and height (1 + byte % 48).
// Scaling fits the pictures to videoFuzzScaleSize, not 352 x 288: the same
// code, at a fraction of the cost an input would otherwise spend there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

struct VideoFuzzCase {
    bool y4m = false;
    bool coded = false;          // an elementary stream, read with its codec vectors
    bool scale = false;
    int width = 0, height = 0;   // raw only
    std::string pixFmt;          // raw only
};

constexpr std::array<const char*, 8> videoFuzzPixFmts{
    "yuv420p", "yuv422p", "yuv444p", "gray", "nv12", "yuyv422", "rgb24", "yuv420p10le"};

constexpr int videoFuzzMaxSide = 48;
constexpr std::pair<int, int> videoFuzzScaleSize{22, 18};

inline VideoFuzzCase videoFuzzCase(const uint8_t* data, size_t size)
{
    VideoFuzzCase c;
    if (size > 0 && data[0] == 'Y') {
        c.y4m = true;
        c.scale = size % 2 == 1;
        return c;
    }
    if (size > 1 && data[0] == 0 && data[1] == 0) {
        c.coded = true;
        return c;
    }
    const uint8_t control = size > 0 ? data[0] : 0;
    c.pixFmt = videoFuzzPixFmts[control & 7];
    c.scale = (control & 8) != 0;
    c.width = 1 + (size > 1 ? data[1] : 0) % videoFuzzMaxSide;
    c.height = 1 + (size > 2 ? data[2] : 0) % videoFuzzMaxSide;
    return c;
}

// The three control bytes of a raw seed for this size, format and scale.
inline std::array<uint8_t, 3> rawVideoFuzzControl(int pixFmtIndex, bool scale, int width, int height)
{
    return {uint8_t((pixFmtIndex & 7) | (scale ? 8 : 0)), uint8_t(width - 1), uint8_t(height - 1)};
}
