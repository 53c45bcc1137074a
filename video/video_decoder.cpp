#include "video/video_decoder.h"

#include "core/exceptions.h"
#include "video/codec_vector_reader.h"
#include "video/h264_reference_count.h"
#include "video/video_limits.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cerrno>

namespace {

// A hostile file must not make the probe read or decode for long: 1 MiB and
// two seconds of stream are plenty to find a video stream in any real file.
constexpr int64_t probeBytes = 1 << 20;
constexpr int64_t analyzeMicroseconds = 2 * int64_t(AV_TIME_BASE);

const char* demuxerName(VideoOpenPlan::Kind kind)
{
    switch (kind) {
    case VideoOpenPlan::Kind::Y4m: return "yuv4mpegpipe";
    case VideoOpenPlan::Kind::Raw: return "rawvideo";
    case VideoOpenPlan::Kind::Probe: break;
    }
    return nullptr;
}

// The demuxer of a kind that has one; looked up once: the lookup walks every
// demuxer FFmpeg has.
const AVInputFormat* forcedDemuxer(VideoOpenPlan::Kind kind)
{
    static const AVInputFormat* const y4m = av_find_input_format(demuxerName(VideoOpenPlan::Kind::Y4m));
    static const AVInputFormat* const raw = av_find_input_format(demuxerName(VideoOpenPlan::Kind::Raw));
    return kind == VideoOpenPlan::Kind::Y4m ? y4m : raw;
}

struct DictionaryGuard {
    AVDictionary* dict = nullptr;
    ~DictionaryGuard() { av_dict_free(&dict); }
};

} // namespace

std::string quotedPath(const std::string& path) { return "\"" + path + "\""; }

std::string ffmpegError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

VideoDecoder::VideoDecoder(const std::string& path, const VideoOpenPlan& plan) : path_(path)
{
    const std::string file = quotedPath(path);
    // Whatever fails below, what was made so far is freed.
    struct Cleanup {
        VideoDecoder* self;
        bool armed = true;
        ~Cleanup()
        {
            if (armed) self->release();
        }
    } cleanup{this};

    format_ = avformat_alloc_context();
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (!format_ || !packet_ || !frame_) throw EInvalidGraphic("out of memory opening " + file);
    format_->probesize = probeBytes;
    format_->max_analyze_duration = analyzeMicroseconds;

    const AVInputFormat* demuxer = nullptr;
    if (const char* name = demuxerName(plan.kind)) {
        demuxer = forcedDemuxer(plan.kind);
        if (!demuxer) throw EInvalidGraphic("this FFmpeg has no " + std::string(name) + " demuxer to read " + file);
    }
    DictionaryGuard options;
    if (plan.kind == VideoOpenPlan::Kind::Raw) {
        const std::string size = videoSizeText(plan.rawWidth, plan.rawHeight);
        av_dict_set(&options.dict, "video_size", size.c_str(), 0);
        av_dict_set(&options.dict, "pixel_format", plan.rawPixFmt.c_str(), 0);
    }

    // avformat_open_input frees the context when it fails.
    int rc = avformat_open_input(&format_, path.c_str(), demuxer, &options.dict);
    if (rc < 0) {
        format_ = nullptr;
        if (rc == AVERROR(ENOENT) || rc == AVERROR(EACCES) || rc == AVERROR(EISDIR) || rc == AVERROR(EPERM))
            throw EFOpenError("cannot open " + file + ": " + ffmpegError(rc));
        throw EInvalidGraphic(file + " is not a video FFmpeg can read (" + ffmpegError(rc) + ")");
    }
    if (plan.kind == VideoOpenPlan::Kind::Probe) {
        rc = avformat_find_stream_info(format_, nullptr);
        if (rc < 0) throw EInvalidGraphic(file + " is not a video FFmpeg can read (" + ffmpegError(rc) + ")");
    }

    rc = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (rc < 0) throw EInvalidGraphic(file + " holds no video stream");
    stream_ = rc;
    const AVCodecID codecId = format_->streams[stream_]->codecpar->codec_id;
    const AVCodec* decoder = avcodec_find_decoder(codecId);
    if (!decoder) {
        const AVCodecDescriptor* d = avcodec_descriptor_get(codecId);
        throw EInvalidGraphic("the video of " + file + " is in a codec FFmpeg cannot decode here" +
                              (d ? std::string(" (") + d->name + ")" : std::string()));
    }
    // Only the video's packets are read.
    for (unsigned i = 0; i < format_->nb_streams; ++i)
        if (int(i) != stream_) format_->streams[i]->discard = AVDISCARD_ALL;

    const AVCodecParameters* par = format_->streams[stream_]->codecpar;
    if (!videoSizeAllowed(par->width, par->height))
        throw EInvalidGraphic("the pictures of " + file + " are " + videoSizeText(par->width, par->height) +
                              ": not a size this program reads " + videoSizeLimitsText());

    codec_ = avcodec_alloc_context3(decoder);
    if (!codec_) throw EInvalidGraphic("out of memory opening " + file);
    rc = avcodec_parameters_to_context(codec_, par);
    if (rc < 0) throw EInvalidGraphic("cannot set up the decoder for " + file + " (" + ffmpegError(rc) + ")");
    codec_->max_pixels = maxVideoPixels; // the decoder refuses bigger frames itself
    codec_->thread_count = plan.decoderThreads;
    if (plan.exportVectors) codec_->export_side_data |= AV_CODEC_EXPORT_DATA_MVS;
    if (codecId == AV_CODEC_ID_H264)
        h264References_ = h264ReferenceFrames(par->extradata, size_t(std::max(par->extradata_size, 0))).value_or(-1);
    rc = avcodec_open2(codec_, decoder, nullptr);
    if (rc < 0) throw EInvalidGraphic("cannot open the decoder for " + file + " (" + ffmpegError(rc) + ")");
    cleanup.armed = false;
}

VideoDecoder::~VideoDecoder() { release(); }

void VideoDecoder::release()
{
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
    av_packet_free(&packet_);
    av_frame_free(&frame_);
}

int64_t VideoDecoder::bytePosition() const { return avio_tell(format_->pb); }
int VideoDecoder::width() const { return format_->streams[stream_]->codecpar->width; }
int VideoDecoder::height() const { return format_->streams[stream_]->codecpar->height; }
int VideoDecoder::pixelFormat() const { return format_->streams[stream_]->codecpar->format; }

CodecStream VideoDecoder::codecStream() const
{
    return {int(codec_->codec_id), h264References_, codec_->has_b_frames, previousPictureType_};
}

bool VideoDecoder::readPacket()
{
    for (;;) {
        av_packet_unref(packet_);
        const int rc = av_read_frame(format_, packet_);
        if (rc == AVERROR_EOF) return false;
        if (rc < 0) {
            throw EInvalidGraphic("cannot read frame " + std::to_string(nextIndex_) + " of " + quotedPath(path_) +
                                  " (" + ffmpegError(rc) + ")");
        }
        if (packet_->stream_index == stream_) return true;
    }
}

bool VideoDecoder::decodeNext()
{
    const auto failed = [&](int rc) {
        return EInvalidGraphic("cannot decode frame " + std::to_string(nextIndex_) + " of " + quotedPath(path_) +
                               " (" + ffmpegError(rc) + ")");
    };
    // Every turn either hands out a frame or consumes a packet of a file of
    // bounded size (or starts draining once), so the loop ends.
    for (;;) {
        int rc = avcodec_receive_frame(codec_, frame_);
        if (rc == 0) {
            if (!videoSizeAllowed(frame_->width, frame_->height)) throw failed(AVERROR_INVALIDDATA);
            previousPictureType_ = pictureType_;
            pictureType_ = frame_->pict_type;
            ++nextIndex_;
            return true;
        }
        if (rc == AVERROR_EOF) return false;
        if (rc != AVERROR(EAGAIN)) throw failed(rc);
        if (draining_) return false; // a decoder that asks for more after the end
        if (readPacket()) {
            rc = avcodec_send_packet(codec_, packet_);
        } else {
            draining_ = true;
            rc = avcodec_send_packet(codec_, nullptr);
        }
        if (rc < 0 && rc != AVERROR(EAGAIN) && rc != AVERROR_EOF) throw failed(rc);
    }
}

int64_t VideoDecoder::countRemainingPackets()
{
    int64_t count = 0;
    while (readPacket())
        if (!(packet_->flags & AV_PKT_FLAG_DISCARD)) ++count;
    return count;
}
