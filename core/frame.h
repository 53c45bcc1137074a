// One picture of a sequence as a source delivers it, at its own size.
#pragma once

#include "core/codec_vectors.h"
#include "core/luma_plane.h"

#include <QImage>

#include <memory>

struct Frame {
    // Format_RGB32 (0xffRRGGBB), the picture's own size.
    QImage picture;
    // The source's own luma (the Y plane of a YUV video), same size as the
    // picture; null when the source has none, in which case it is made from
    // the picture with lumaOf.
    std::shared_ptr<const LumaPlane> luma;
    // The motion vectors the video's decoder exported with this frame, when
    // the source was asked for them (VideoOptions::codecVectors) and reads a
    // codec that has them; null otherwise.
    std::shared_ptr<const CodecVectors> codecVectors;
};
