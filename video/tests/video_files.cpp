#include "video/tests/video_files.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/dict.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

YuvPicture movingPicture(int width, int height, int index)
{
    YuvPicture p = flatPicture(width, height, 0, 0, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int sx = x - index;
            p.y[size_t(y) * width + x] = uint8_t(16 + ((sx * 7 + y * 3) & 127) + ((sx / 8 + y / 8) & 1) * 80);
        }
    for (int y = 0; y < p.chromaHeight(); ++y)
        for (int x = 0; x < p.chromaWidth(); ++x) {
            p.u[size_t(y) * p.chromaWidth() + x] = uint8_t(64 + ((x * 5 + index) & 127));
            p.v[size_t(y) * p.chromaWidth() + x] = uint8_t(64 + ((y * 3 + x + index * 2) & 127));
        }
    return p;
}

std::vector<YuvPicture> movingPictures(int width, int height, int count)
{
    std::vector<YuvPicture> pictures;
    for (int i = 0; i < count; ++i) pictures.push_back(movingPicture(width, height, i));
    return pictures;
}

YuvPicture flatPicture(int width, int height, uint8_t y, uint8_t u, uint8_t v)
{
    YuvPicture p;
    p.width = width;
    p.height = height;
    p.y.assign(size_t(width) * height, y);
    p.u.assign(size_t(p.chromaWidth()) * p.chromaHeight(), u);
    p.v.assign(size_t(p.chromaWidth()) * p.chromaHeight(), v);
    return p;
}

namespace {
void appendPlanes(std::string& out, const YuvPicture& p)
{
    out.append(p.y.begin(), p.y.end());
    out.append(p.u.begin(), p.u.end());
    out.append(p.v.begin(), p.v.end());
}

[[noreturn]] void fail(const char* what, int rc)
{
    std::fprintf(stderr, "encodeVideo: %s failed (%d)\n", what, rc);
    std::abort();
}
} // namespace

std::string rawBytes(const std::vector<YuvPicture>& pictures)
{
    std::string out;
    for (const YuvPicture& p : pictures) appendPlanes(out, p);
    return out;
}

std::string y4mBytes(const std::vector<YuvPicture>& pictures, const std::string& extraTags)
{
    const YuvPicture& first = pictures.at(0);
    std::string out = "YUV4MPEG2 W" + std::to_string(first.width) + " H" + std::to_string(first.height) +
                      " F25:1 Ip A1:1 C420jpeg";
    if (!extraTags.empty()) out += " " + extraTags;
    out += "\n";
    for (const YuvPicture& p : pictures) {
        out += "FRAME\n";
        appendPlanes(out, p);
    }
    return out;
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void encodeVideo(const std::string& path, const std::vector<YuvPicture>& pictures, const std::string& codecName,
                 const std::string& encoderOptions)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(codecName.c_str());
    if (!codec) fail("finding the encoder", 0);
    AVFormatContext* out = nullptr;
    int rc = avformat_alloc_output_context2(&out, nullptr, nullptr, path.c_str());
    if (rc < 0) fail("choosing the container", rc);
    AVStream* stream = avformat_new_stream(out, nullptr);
    AVCodecContext* enc = avcodec_alloc_context3(codec);
    enc->width = pictures.at(0).width;
    enc->height = pictures.at(0).height;
    enc->pix_fmt = AV_PIX_FMT_YUV420P;
    enc->time_base = {1, 25};
    enc->framerate = {25, 1};
    enc->gop_size = 10;
    enc->max_b_frames = 0;
    enc->qmin = enc->qmax = 2;
    if (out->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    if (!encoderOptions.empty() && (rc = av_dict_parse_string(&options, encoderOptions.c_str(), "=", ":", 0)) < 0)
        fail("reading the encoder's options", rc);
    rc = avcodec_open2(enc, codec, &options);
    av_dict_free(&options);
    if (rc < 0) fail("opening the encoder", rc);
    avcodec_parameters_from_context(stream->codecpar, enc);
    stream->time_base = enc->time_base;
    if ((rc = avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) fail("creating the file", rc);
    if ((rc = avformat_write_header(out, nullptr)) < 0) fail("writing the header", rc);

    AVPacket* packet = av_packet_alloc();
    const auto drain = [&] {
        while ((rc = avcodec_receive_packet(enc, packet)) == 0) {
            av_packet_rescale_ts(packet, enc->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if ((rc = av_interleaved_write_frame(out, packet)) < 0) fail("writing a packet", rc);
        }
    };
    AVFrame* frame = av_frame_alloc();
    for (size_t i = 0; i < pictures.size(); ++i) {
        const YuvPicture& p = pictures[i];
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = p.width;
        frame->height = p.height;
        if ((rc = av_frame_get_buffer(frame, 0)) < 0) fail("making a frame", rc);
        const auto copyPlane = [](const std::vector<uint8_t>& plane, int w, int h, uint8_t* dst, int stride) {
            for (int y = 0; y < h; ++y) std::copy_n(plane.data() + size_t(y) * w, w, dst + ptrdiff_t(y) * stride);
        };
        copyPlane(p.y, p.width, p.height, frame->data[0], frame->linesize[0]);
        copyPlane(p.u, p.chromaWidth(), p.chromaHeight(), frame->data[1], frame->linesize[1]);
        copyPlane(p.v, p.chromaWidth(), p.chromaHeight(), frame->data[2], frame->linesize[2]);
        frame->pts = int64_t(i);
        if ((rc = avcodec_send_frame(enc, frame)) < 0) fail("encoding a frame", rc);
        av_frame_unref(frame);
        drain();
    }
    avcodec_send_frame(enc, nullptr);
    drain();
    av_write_trailer(out);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&enc);
    avio_closep(&out->pb);
    avformat_free_context(out);
}
