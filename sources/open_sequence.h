// The one way in for every input: a folder of frames "I (0).bmp",
// "I (1).bmp", ..., a folder of numbered pictures (sources/frame_pattern.h)
// or a video file (through the video module).
#pragma once

#include "core/frame_source.h"
#include "video/video_options.h"

#include <memory>
#include <string>

// The sequence at path: the bitmaps of the folder when path is one holding
// "I (0).bmp" or no numbered picture (named by path as given; a folder
// without frames opens, and its first load says what is missing), its
// numbered pictures when it holds those (none, and whyNoFrames() naming the
// folder, when they make no sequence: two patterns, a gap), else the video
// file; a single picture file is refused with EFOpenError. Raises EFOpenError or EInvalidGraphic
// with a one-line message naming path when the video cannot be opened (no
// such file, not a video, the video module missing, ...).
std::shared_ptr<FrameSource> openSequence(const std::string& path, const VideoOptions& options = {});
