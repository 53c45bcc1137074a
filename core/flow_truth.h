// Known motion in the Middlebury optical-flow format (.flo): little-endian,
// the float 202021.25 as a tag, int32 width, int32 height, then width x
// height pairs (u, v) of float32, row by row, giving each pixel's motion from
// frame T to frame T + 1 (u right, v down). |u| or |v| above 1e9 means
// unknown; so does a value that is not a number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FlowTruth {
    int width = 0;
    int height = 0;
    std::vector<float> uv; // 2 * width * height

    // The motion at pixel (x, y); false outside or where unknown.
    bool at(int x, int y, double& u, double& v) const;
};

// Reads path; raises EInvalidGraphic naming the file when its tag, size or
// length is wrong, or when its size is not width x height. The values go
// into spare's memory when it has room (a truth no longer needed: a fresh
// 800 KB buffer a pass costs more than reading the file).
FlowTruth readFlowFile(const std::string& path, int width, int height, FlowTruth spare = {});

// Writes truth to path; false when it cannot be written.
bool writeFlowFile(const std::string& path, const FlowTruth& truth);
