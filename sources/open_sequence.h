// The one way in for every input: a folder of frames "I (0).bmp",
// "I (1).bmp", ... or a video file (through the video module).
#pragma once

#include "core/frame_source.h"
#include "video/video_options.h"

#include <memory>
#include <string>

// The sequence at path: the bitmaps of the folder when path is one (named by
// path as given; a folder without frames opens, and its first load says what
// is missing), else the video file. Raises EFOpenError or EInvalidGraphic
// with a one-line message naming path when the video cannot be opened (no
// such file, not a video, the video module missing, ...).
std::shared_ptr<FrameSource> openSequence(const std::string& path, const VideoOptions& options = {});
