// Frames of a video file through FFmpeg's libraries: .y4m (YUV4MPEG2), raw
// .yuv (no header: size and pixel format from the options or the name), and
// any file FFmpeg decodes with a video stream (.mp4, .mkv, .avi, ...).
//
// Frame n is the n-th decoded frame from 0, converted as
// video/frame_conversion.h says. Reading goes forward; the last frames asked
// for are kept, the next one is decoded ahead on a second thread, and going
// back reopens the file and decodes forward again.
//
// A frame asked for luma-only is kept with its decoded picture, and the
// RGB conversion is made only if its picture is asked for later.
#pragma once

#include "core/frame_source.h"
#include "core/read_ahead.h"
#include "video/video_options.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

// Opens path; raises EFOpenError (missing, unreadable) or EInvalidGraphic
// (not a video, no video stream, no size for raw, less than one frame, ...)
// with a message naming the file.
std::unique_ptr<FrameSource> openVideo(const std::string& path, const VideoOptions& options = {});


struct AVFrame;
class VideoDecoder;
class FrameConverter;
struct VideoOpenPlan;

class VideoSource : public FrameSource {
public:
    VideoSource(const std::string& path, const VideoOptions& options);
    ~VideoSource() override;

    std::string name() const override { return path_; }
    int32_t framesPresent() override { return count_; }
    using FrameSource::frame;
    Frame frame(int32_t n, FrameNeeds needs) override;
    std::string describeFrame(int32_t n) const override;

    // What the user should hear once, e.g. a cut-short last frame.
    std::vector<std::string> warnings() const override { return warnings_; }

private:
    struct Cached {
        int32_t n = 0;
        Frame frame; // the picture null while only the luma was asked for
        std::shared_ptr<AVFrame> decoded; // kept until that picture is made
    };
    Cached decodeFrame(int32_t n, FrameNeeds needs); // with the decoder to ourselves
    Cached* cached(int32_t n);
    Cached& remember(Cached&& c);
    bool isCached(int32_t n) const;
    void requestAhead(int32_t n, FrameNeeds needs);

    std::string path_;
    VideoOptions options_;
    std::unique_ptr<VideoOpenPlan> plan_;
    int32_t count_ = 0;
    std::vector<std::string> warnings_;

    // The decoder and converter_ belong to a job reading ahead while one is
    // under way, and to the caller once it has settled the reading ahead.
    std::unique_ptr<VideoDecoder> decoder_; // null: reopen on the next use
    std::unique_ptr<FrameConverter> converter_;
    // The pictures of frames cached luma-only, made by the caller while a
    // job may be using converter_.
    std::unique_ptr<FrameConverter> laterConverter_;
    std::list<Cached> cache_; // most recently used first; the caller's alone
    ReadAhead<int32_t, Cached> ahead_; // last: stopped before what its jobs use
};
