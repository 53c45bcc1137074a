// How a video file is to be opened, and which files are videos: what the
// front ends need without loading FFmpeg's libraries.
#pragma once

#include "core/colour_rows.h"

#include <optional>
#include <string>
#include <utility>

struct VideoOptions {
    // Raw .yuv only: the picture size and FFmpeg's pixel format name.
    std::optional<std::pair<int, int>> size;
    std::string pixFmt = "yuv420p";
    // Fit every picture to exactly scaleSize (the frame's size)
    // instead of reading it at its own size.
    bool scale = false;
    std::pair<int, int> scaleSize{frameWidth, frameHeight};
    // Decode frame n + 1 on a second thread while frame n is in use. Off,
    // everything happens in the calling thread (the fuzz target, tests).
    bool decodeAhead = true;
    // FFmpeg's decoder threads; 0 lets it choose.
    int decoderThreads = 0;
    // Read the motion vectors the decoder exports (H.264, MPEG-4 Visual,
    // MPEG-2) into each frame's codecVectors: what the method codec reads.
    // The pictures and the luma are the same with it or without.
    bool codecVectors = false;
};

// Whether a name is one a video source is meant for rather than a frame
// folder or a bitmap: by extension (.y4m .yuv .mp4 .mkv .avi .mov .webm ...).
bool looksLikeVideo(const std::string& path);

// The extension of path in lower case, with its dot ("" when none).
std::string videoExtension(const std::string& path);
