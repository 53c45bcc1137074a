/*
 * Turns the motion-vector side data of a decoded frame into a CodecVectors that either lists
 * blocks pointing into the frame shown before it or says in whyNot why it lists none. Control runs
 * from the picture type and size, through the case of absent side data, to whyNotPrevious, which
 * judges the whole frame; only when that finds no objection are single blocks filtered and copied.
 * Every return therefore leaves either blocks or a reason, not both.
 */
#include "video/codec_vector_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/motion_vector.h>
}

namespace {

using Reference = CodecVectors::Reference;

// Why the past blocks of a frame of this type, after that one, are not its
// motion from the frame before; empty when they are.
std::string whyNotPrevious(const CodecVectors& v, const CodecStream& stream)
{
    switch (v.pictureType) {
    case 'I': return "an intra frame";
    case 'B': return "a B-frame";
    case 'P': break;
    default: return std::string("a frame of type ") + v.pictureType;
    }
    const char before = av_get_picture_type_char(AVPictureType(stream.previousPictureType));
    if (before == 'B') return "a P-frame after a B-frame, which refers to an earlier frame";
    // The unknown count, -1, needs its own test: it would slip past the "> 1" test below and pass
    // for a single reference.
    if (stream.codecId == AV_CODEC_ID_H264 && stream.referenceFrames < 0)
        return "an H.264 P-frame of a stream whose count of reference frames is not known";
    if (stream.codecId == AV_CODEC_ID_H264 && stream.referenceFrames > 1)
        return "an H.264 P-frame that may refer to any of " + std::to_string(stream.referenceFrames) +
               " earlier frames";
    if (stream.codecId == AV_CODEC_ID_H264 && stream.reorderDepth > 0)
        return "an H.264 P-frame of a stream that reorders frames";
    return {};
}

} // namespace

std::shared_ptr<const CodecVectors> readCodecVectors(const AVFrame& frame, const CodecStream& stream)
{
    auto v = std::make_shared<CodecVectors>();
    v->pictureType = av_get_picture_type_char(frame.pict_type);
    v->width = frame.width;
    v->height = frame.height;
    const AVFrameSideData* side = av_frame_get_side_data(&frame, AV_FRAME_DATA_MOTION_VECTORS);
    if (!side) {
        // Intra frames carry no side data either.
        v->whyNot = v->pictureType == 'I' ? "an intra frame" : "a frame without exported vectors";
        // Replaces either reason above, the intra one included. When FFmpeg has no descriptor for
        // the id, the earlier text stays.
        if (const AVCodecDescriptor* d = avcodec_descriptor_get(AVCodecID(stream.codecId));
            d && stream.codecId != AV_CODEC_ID_H264 && stream.codecId != AV_CODEC_ID_MPEG4 &&
            stream.codecId != AV_CODEC_ID_MPEG2VIDEO && stream.codecId != AV_CODEC_ID_MPEG1VIDEO)
            v->whyNot = std::string("a frame of a codec whose vectors FFmpeg does not export (") + d->name + ")";
        return v;
    }
    const auto* mvs = reinterpret_cast<const AVMotionVector*>(side->data);
    const size_t count = side->size / sizeof(AVMotionVector);
    v->whyNot = whyNotPrevious(*v, stream);
    if (!v->whyNot.empty()) {
        v->reference = v->pictureType == 'I' ? Reference::none : Reference::elsewhere;
        return v;
    }
    v->blocks.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const AVMotionVector& m = mvs[i];
        // Drops vectors into the future, and those with a zero divisor or no area. For the rest
        // the corner is computed: a 16x16 block centred at (24, 40) is stored at (16, 32).
        if (m.source >= 0 || m.motion_scale == 0 || m.w == 0 || m.h == 0) continue;
        // FFmpeg places a block by its centre.
        v->blocks.push_back({m.dst_x - m.w / 2, m.dst_y - m.h / 2, m.w, m.h, m.motion_x, m.motion_y, m.motion_scale});
    }
    if (v->blocks.empty()) {
        v->whyNot = "a P-frame of intra blocks only";
        return v;
    }
    v->reference = Reference::previous;
    return v;
}
