#include "video/video_source.h"

#include "core/exceptions.h"
#include "video/codec_vector_reader.h"
#include "video/frame_conversion.h"
#include "video/raw_size.h"
#include "video/video_decoder.h"
#include "video/video_limits.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <climits>
#include <sys/stat.h>

namespace {

// The two frames of a pass and the one decoded ahead.
constexpr size_t cachedFrames = 3;

// Each Y4M frame is "FRAME\n" and the picture's bytes.
constexpr int64_t y4mFrameHeaderBytes = 6;

VideoOpenPlan::Kind kindOf(const std::string& path)
{
    const std::string ext = videoExtension(path);
    if (ext == ".y4m") return VideoOpenPlan::Kind::Y4m;
    if (ext == ".yuv") return VideoOpenPlan::Kind::Raw;
    return VideoOpenPlan::Kind::Probe;
}

// The program reports every failure itself, naming the file; FFmpeg's own
// complaints about a broken file would come by the thousand.
void silenceFfmpeg()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

std::string cutShortWarning(const std::string& file, int64_t restBytes, int64_t frameBytes, int64_t whole)
{
    return "the last frame of " + file + " is cut short (" + std::to_string(restBytes) + " of " +
           std::to_string(frameBytes) + " bytes); the " + std::to_string(whole) + " whole frames before it are used";
}

int32_t clampCount(int64_t n) { return int32_t(std::min<int64_t>(n, INT32_MAX)); }

} // namespace

std::unique_ptr<FrameSource> openVideo(const std::string& path, const VideoOptions& options)
{
    return std::make_unique<VideoSource>(path, options);
}

VideoSource::VideoSource(const std::string& path, const VideoOptions& options)
    : path_(path), options_(options), plan_(std::make_unique<VideoOpenPlan>())
{
    silenceFfmpeg();
    const std::string file = quotedPath(path);
    // Looked at before FFmpeg opens it: a pipe or device named like a video
    // would block the open.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) throw EFOpenError("cannot open " + file + ": no such file");
    if (S_ISDIR(st.st_mode)) throw EFOpenError("cannot open " + file + ": it is a folder, not a video file");
    if (!S_ISREG(st.st_mode)) throw EFOpenError("cannot open " + file + ": not a regular file");
    const int64_t fileBytes = st.st_size;

    if (options.scale && !videoSizeAllowed(options.scaleSize.first, options.scaleSize.second))
        throw EInvalidGraphic("cannot fit the pictures of " + file + " to " +
                              videoSizeText(options.scaleSize.first, options.scaleSize.second));
    plan_->kind = kindOf(path);
    plan_->decoderThreads = options.decoderThreads;
    plan_->exportVectors = options.codecVectors;
    int64_t rawFrameBytes = 0;
    if (plan_->kind == VideoOpenPlan::Kind::Raw) {
        const auto size = options.size ? options.size : rawSizeFromName(path);
        if (!size)
            throw EInvalidGraphic(file + " is raw video and its picture size is not known: give it with --size WxH "
                                  "(e.g. --size 352x288), or name the file with it (foreman_352x288.yuv, "
                                  "foreman_cif.yuv, _qcif, _4cif)");
        const auto [w, h] = *size;
        if (!videoSizeAllowed(w, h))
            throw EInvalidGraphic("the size " + videoSizeText(w, h) + " given for " + file +
                                  " is not one this program reads " + videoSizeLimitsText());
        const AVPixelFormat fmt = av_get_pix_fmt(options.pixFmt.c_str());
        rawFrameBytes = fmt == AV_PIX_FMT_NONE ? -1 : av_image_get_buffer_size(fmt, w, h, 1);
        if (rawFrameBytes <= 0)
            throw EInvalidGraphic("the pixel format \"" + options.pixFmt + "\" given for " + file +
                                  " is not one FFmpeg reads raw (e.g. yuv420p, yuv422p, yuv444p, gray, nv12)");
        if (fileBytes < rawFrameBytes)
            throw EInvalidGraphic(file + " holds " + std::to_string(fileBytes) + " bytes, less than one " +
                                  videoSizeText(w, h) + " " + options.pixFmt + " frame (" +
                                  std::to_string(rawFrameBytes) + " bytes): check --size and --pix-fmt");
        plan_->rawWidth = w;
        plan_->rawHeight = h;
        plan_->rawPixFmt = options.pixFmt;
    }

    decoder_ = std::make_unique<VideoDecoder>(path, *plan_);

    switch (plan_->kind) {
    case VideoOpenPlan::Kind::Raw: {
        count_ = clampCount(fileBytes / rawFrameBytes);
        if (const int64_t rest = fileBytes % rawFrameBytes)
            warnings_.push_back(cutShortWarning(file, rest, rawFrameBytes, count_));
        break;
    }
    case VideoOpenPlan::Kind::Y4m: {
        // The header says the size and format, so the count follows from
        // the file's size without reading the frames.
        const int64_t picture =
            av_image_get_buffer_size(AVPixelFormat(decoder_->pixelFormat()), decoder_->width(), decoder_->height(), 1);
        if (picture <= 0) throw EInvalidGraphic(file + " has a YUV4MPEG2 header this program cannot use");
        const int64_t frameBytes = picture + y4mFrameHeaderBytes;
        const int64_t body = std::max<int64_t>(0, fileBytes - decoder_->bytePosition());
        count_ = clampCount(body / frameBytes);
        if (count_ == 0)
            throw EInvalidGraphic(file + " holds no whole frame (" + std::to_string(body) + " bytes after the header, " +
                                  std::to_string(frameBytes) + " needed for one " +
                                  videoSizeText(decoder_->width(), decoder_->height()) + " frame)");
        if (const int64_t rest = body % frameBytes)
            warnings_.push_back(cutShortWarning(file, rest, frameBytes, count_));
        break;
    }
    case VideoOpenPlan::Kind::Probe: {
        // Read through once: a container's own count (MP4's sample count)
        // can include samples its edit list drops, and Matroska keeps none.
        const int64_t n = VideoDecoder(path, *plan_).countRemainingPackets();
        if (n <= 0) throw EInvalidGraphic(file + " holds no video frames");
        count_ = clampCount(n);
        break;
    }
    }
    converter_ = std::make_unique<FrameConverter>(options.scale, options.scaleSize);
    laterConverter_ = std::make_unique<FrameConverter>(options.scale, options.scaleSize);
}

VideoSource::~VideoSource() = default;

std::string VideoSource::describeFrame(int32_t n) const { return "frame " + std::to_string(n) + " of " + quotedPath(path_); }

Frame VideoSource::frame(int32_t n, FrameNeeds needs)
{
    if (n < 0 || n >= count_)
        throw EFOpenError(describeFrame(n) + " does not exist: the video has " + std::to_string(count_) + " frames");
    Cached* c = cached(n);
    if (!c) {
        if (std::optional<Cached> ahead = ahead_.take(n)) c = &remember(std::move(*ahead));
    }
    if (!c) {
        ahead_.settle(); // the decoder to ourselves
        try {
            c = &remember(decodeFrame(n, needs));
        } catch (...) {
            decoder_.reset(); // the next call starts again from a fresh open
            throw;
        }
    }
    if (needs == FrameNeeds::picture && c->decoded) {
        c->frame.picture = laterConverter_->picture(*c->decoded, describeFrame(n));
        c->decoded.reset();
    }
    Frame f = c->frame;
    requestAhead(n + 1, needs);
    return f;
}

VideoSource::Cached VideoSource::decodeFrame(int32_t n, FrameNeeds needs)
{
    if (!decoder_ || decoder_->nextIndex() > n) {
        decoder_.reset();
        decoder_ = std::make_unique<VideoDecoder>(path_, *plan_);
    }
    while (decoder_->nextIndex() <= n) {
        if (!decoder_->decodeNext())
            throw EInvalidGraphic("cannot decode " + describeFrame(n) + ": the video ends after " +
                                  std::to_string(decoder_->nextIndex()) + " frames");
    }
    const AVFrame& decoded = decoder_->current();
    const std::string what = describeFrame(n);
    Cached c{n, {}, nullptr};
    c.frame.luma = converter_->luma(decoded, what);
    if (options_.codecVectors) c.frame.codecVectors = readCodecVectors(decoded, decoder_->codecStream());
    // Without a luma of its own the picture is needed all the same.
    if (needs == FrameNeeds::picture || !c.frame.luma) {
        c.frame.picture = converter_->picture(decoded, what);
        return c;
    }
    // A new reference to the same buffers: the decoder moves on, the
    // picture stays convertible.
    c.decoded.reset(av_frame_clone(&decoded), [](AVFrame* f) { av_frame_free(&f); });
    if (!c.decoded) throw EInvalidGraphic("out of memory keeping " + what);
    return c;
}

VideoSource::Cached* VideoSource::cached(int32_t n)
{
    const auto it = std::find_if(cache_.begin(), cache_.end(), [n](const Cached& c) { return c.n == n; });
    if (it == cache_.end()) return nullptr;
    cache_.splice(cache_.begin(), cache_, it);
    return &cache_.front();
}

bool VideoSource::isCached(int32_t n) const
{
    return std::any_of(cache_.begin(), cache_.end(), [n](const Cached& c) { return c.n == n; });
}

VideoSource::Cached& VideoSource::remember(Cached&& c)
{
    const int32_t n = c.n;
    cache_.remove_if([n](const Cached& e) { return e.n == n; });
    cache_.push_front(std::move(c));
    while (cache_.size() > cachedFrames) cache_.pop_back();
    return cache_.front();
}

void VideoSource::requestAhead(int32_t n, FrameNeeds needs)
{
    if (!options_.decodeAhead || n >= count_ || isCached(n)) return;
    // needs: as the frame before was asked for.
    ahead_.request(n, [this, n, needs]() -> std::optional<Cached> {
        // Only the frame right where the decoder stands: anything that needs
        // a reopen or a skip is left to the load itself.
        if (!decoder_ || decoder_->nextIndex() != n) return std::nullopt;
        try {
            return decodeFrame(n, needs);
        } catch (...) {
            // The load decodes it again and raises the error itself.
            decoder_.reset();
            return std::nullopt;
        }
    });
}
