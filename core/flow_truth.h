// Known motion in the Middlebury optical-flow format (.flo): little-endian,
// the float 202021.25 as a tag, int32 width, int32 height, then width x
// height pairs (u, v) of float32, row by row, giving each pixel's motion from
// frame T to frame T + 1 (u right, v down). |u| or |v| above 1e9 means
// unknown; so does a value that is not a number.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FlowTruth {
    int width = 0;
    int height = 0;
    std::vector<float> uv; // 2 * width * height
    // Truth finer than the frame (Spring's .flo5, flo5/): 2 x 2 values per
    // pixel, (2 width) x (2 height) pairs row by row, in the frame's pixels;
    // uv then holds the first of each pixel's four, at (2x, 2y), for what
    // wants one value a pixel. Empty: uv is all there is.
    std::vector<float> fine;

    static constexpr double unknownAbove = 1e9;

    // The motion at pixel (x, y); false outside or where unknown (a NaN
    // fails both comparisons, an infinity the bound). Here, not in the .cpp:
    // the dense measures ask for every pixel.
    bool at(int x, int y, double& u, double& v) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        const size_t i = 2 * (size_t(y) * size_t(width) + size_t(x));
        u = uv[i];
        v = uv[i + 1];
        return std::fabs(u) <= unknownAbove && std::fabs(v) <= unknownAbove;
    }
};

// Reads path; raises EInvalidGraphic naming the file when its tag, size or
// length is wrong, or when its size is not width x height. The values go
// into spare's memory when it has room (a truth no longer needed: a fresh
// 800 KB buffer a pass costs more than reading the file).
FlowTruth readFlowFile(const std::string& path, int width, int height, FlowTruth spare = {});

// Writes truth to path; false when it cannot be written.
bool writeFlowFile(const std::string& path, const FlowTruth& truth);
