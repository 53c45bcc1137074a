// The largest picture a video may have: beyond this a hostile header could
// make us allocate gigabytes. 16384 a side covers 16K footage; 64 M pixels
// keeps one RGB32 frame at 256 MiB.
#pragma once

#include <cstdint>
#include <string>

constexpr int maxVideoSide = 16384;
constexpr int64_t maxVideoPixels = int64_t(64) << 20;

inline bool videoSizeAllowed(int width, int height)
{
    return width > 0 && height > 0 && width <= maxVideoSide && height <= maxVideoSide &&
           int64_t(width) * height <= maxVideoPixels;
}

// "WxH", as sizes are written on the command line and in messages.
inline std::string videoSizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// The limits above, as messages give them.
inline std::string videoSizeLimitsText()
{
    return "(at most " + std::to_string(maxVideoSide) + " a side and " + std::to_string(maxVideoPixels >> 20) +
           " M pixels)";
}
