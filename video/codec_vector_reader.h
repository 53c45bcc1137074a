// The motion vectors FFmpeg's decoder exports with a frame (the decoder
// opened with AV_CODEC_EXPORT_DATA_MVS: the side data
// AV_FRAME_DATA_MOTION_VECTORS, an array of AVMotionVector), made into the
// frame's CodecVectors (core/codec_vectors.h).
//
// FFmpeg says of each vector only whether its reference lies in the past or
// the future (source -1 or +1), not which frame it is. The blocks of the
// past are this frame's motion from the frame shown before it when that is
// the only past reference the frame can have:
//   - the frame is a P-frame (a B-frame's past reference is the anchor
//     before it, an I-frame has none, an MPEG-4 S-frame moves globally);
//   - the frame shown before it is an I- or P-frame, not a B-frame (after
//     B-frames, a P-frame refers to the anchor before them);
//   - for H.264, whose P-frames may refer to any of the stream's
//     reference frames: the stream keeps one (its SPS's max_num_ref_frames,
//     video/h264_reference_count.h) and reorders no frame (has_b_frames 0), so the one reference is
//     the frame decoded, and shown, just before.
// MPEG-2 and MPEG-4 Visual P-frames have one reference by design.
#pragma once

#include "core/codec_vectors.h"

#include <memory>

struct AVFrame;

// What the decoder knows of the stream that decides what a frame's vectors
// refer to.
struct CodecStream {
    int codecId = 0;        // AVCodecID
    int referenceFrames = 0; // H.264: the SPS's max_num_ref_frames, -1 where unknown
    int reorderDepth = 0;   // AVCodecContext::has_b_frames
    int previousPictureType = 0; // AVPictureType of the frame decoded before, 0 for none
};

// The vectors of frame (its side data; none exported gives a frame of no
// blocks that says why).
std::shared_ptr<const CodecVectors> readCodecVectors(const AVFrame& frame, const CodecStream& stream);
