// One open video: FFmpeg's demuxer and decoder for its video stream, handing
// out decoded frames in order from frame 0. Used by one thread at a time.
// Errors are EFOpenError / EInvalidGraphic whose message names the file.
#pragma once

#include <cstdint>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

// How to open the file: let FFmpeg find out what it is, or force the demuxer
// a name promises (no guessing for .y4m and .yuv).
struct VideoOpenPlan {
    enum class Kind { Probe, Y4m, Raw };
    Kind kind = Kind::Probe;
    int rawWidth = 0;          // Raw only
    int rawHeight = 0;
    std::string rawPixFmt;     // Raw only, an FFmpeg pixel format name
    int decoderThreads = 0;    // 0: FFmpeg's choice
    // Have the decoder export the motion vectors it decodes with each frame
    // (video/codec_vector_reader.h); the pictures are the same either way.
    bool exportVectors = false;
};

struct CodecStream;

class VideoDecoder {
public:
    VideoDecoder(const std::string& path, const VideoOpenPlan& plan);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Decodes the next frame into current(); false once the video has ended.
    // A frame that does not decode raises EInvalidGraphic naming the file and
    // the frame number; the decoder is not to be used after that.
    bool decodeNext();
    const AVFrame& current() const { return *frame_; }

    // The index the next decodeNext() produces.
    int64_t nextIndex() const { return nextIndex_; }

    // Where the demuxer stands (bytes from the start): after opening, the
    // end of the header.
    int64_t bytePosition() const;
    // The stream's size and pixel format as the container declares them.
    int width() const;
    int height() const;
    int pixelFormat() const;
    // What decides what current()'s exported vectors refer to.
    CodecStream codecStream() const;

    // Reads the rest of the file without decoding and counts the video's
    // packets, leaving out those the container marks to be dropped (an MP4
    // edit list that ends before the last sample): one frame a packet.
    int64_t countRemainingPackets();

private:
    bool readPacket(); // false at the end of the file
    void release();

    std::string path_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int stream_ = -1;
    bool draining_ = false;
    int64_t nextIndex_ = 0;
    int h264References_ = 0; // the SPS's max_num_ref_frames; -1 where unknown
    int pictureType_ = 0, previousPictureType_ = 0; // of current() and of the frame before it
};

// "\"path\"": how every message names the file.
std::string quotedPath(const std::string& path);

// FFmpeg's words for an error code.
std::string ffmpegError(int code);
