// A decoded video frame made into what the methods read: an RGB32 picture
// like a BMP's pixels and, for a YUV video, its own Y plane.
//
// Colour: swscale converts with the frame's own matrix and range. The matrix
// is the stream's colorspace (BT.709, FCC, SMPTE 240M, BT.2020; BT.601 when
// untagged or anything else); the range is full for AVCOL_RANGE_JPEG and
// the yuvj formats, limited otherwise. The RGB side is full range 0..255.
// Exact settings:
//   sws_getContext(w, h, frame format, W, H, AV_PIX_FMT_BGRA,
//                  SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT | SWS_FULL_CHR_H_INP)
//   sws_setColorspaceDetails(ctx, sws_getCoefficients(matrix), range,
//                            sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16)
// where W x H is the frame's own size, or 352 x 288 when scaling (another
// size only where the fuzz target asks for it, to keep inputs cheap). BGRA in
// memory is QImage::Format_RGB32 (0xffRRGGBB) on a little-endian machine;
// the alpha byte is 0xff (swscale's for a source without alpha, forced
// for one with it). The contexts come from video/scaler_pool.h, made
// there with exactly these calls.
//
// Luma: when the frame's first component is 8-bit luma (any 8-bit YUV or
// grey format, planar or packed), its bytes are copied as they are: no
// round trip through RGB and no range change (limited-range Y stays 16..235).
// When scaling, the Y plane is scaled on its own with the same filter
// (GRAY8 to GRAY8, SWS_BILINEAR | SWS_ACCURATE_RND). Other formats (RGB,
// 10-bit YUV, palettes) give no luma; the reader then makes it from RGB.
//
// The picture and the luma are made apart, so that a reader who needs only
// the luma never pays for the RGB conversion.
#pragma once

#include "core/frame.h"
#include "video/scaler_pool.h"

#include <memory>
#include <string>
#include <utility>

struct AVFrame;
struct SwsContext;

class FrameConverter {
public:
    // With scale, every picture is fitted to scaleSize.
    FrameConverter(bool scale, std::pair<int, int> scaleSize) : scale_(scale), scaleSize_(scaleSize) {}
    ~FrameConverter();
    FrameConverter(const FrameConverter&) = delete;
    FrameConverter& operator=(const FrameConverter&) = delete;

    // The frame as an RGB32 picture. Raises EInvalidGraphic with what (e.g.
    // "frame 7 of \"x.y4m\"") when swscale cannot convert its format.
    QImage picture(const AVFrame& frame, const std::string& what);

    // The frame's own luma at the picture's size; null when its format has
    // none. Raises EInvalidGraphic with what when it cannot be scaled.
    std::shared_ptr<const LumaPlane> luma(const AVFrame& frame, const std::string& what);

private:
    std::pair<int, int> outputSize(const AVFrame& frame) const;
    // The context for key in slot (whose key is slotKey), swapped in from
    // the pool when the frame's layout changed.
    SwsContext* scaler(SwsContext*& slot, ScalerKey& slotKey, const ScalerKey& key);

    bool scale_;
    std::pair<int, int> scaleSize_;
    ScalerKey rgbKey_;
    SwsContext* rgb_ = nullptr;
    ScalerKey lumaKey_;
    SwsContext* luma_ = nullptr;
};
