#include "video/frame_conversion.h"

#include "core/exceptions.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <array>
#include <cstring>
#include <utility>

namespace {

constexpr int rgbFlags = SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT | SWS_FULL_CHR_H_INP;
constexpr int lumaFlags = SWS_BILINEAR | SWS_ACCURATE_RND;

// The stream's colorspace → swscale's matrix; whatever is not listed
// (untagged, BT.470BG, SMPTE 170M, ...) is BT.601.
constexpr std::array<std::pair<AVColorSpace, int>, 5> matrices{{
    {AVCOL_SPC_BT709, SWS_CS_ITU709},
    {AVCOL_SPC_FCC, SWS_CS_FCC},
    {AVCOL_SPC_SMPTE240M, SWS_CS_SMPTE240M},
    {AVCOL_SPC_BT2020_NCL, SWS_CS_BT2020},
    {AVCOL_SPC_BT2020_CL, SWS_CS_BT2020},
}};

// A decoder stores the stream's colour tags as the bitstream says, values
// outside the enums' ranges included, which C++ may not load as the enum:
// they are read as the ints they are.
template <class Tag>
int tagValue(const Tag& tag)
{
    static_assert(sizeof(Tag) == sizeof(int));
    int value;
    std::memcpy(&value, &tag, sizeof value);
    return value;
}

int matrixOf(const AVFrame& f)
{
    const int space = tagValue(f.colorspace);
    for (const auto& [s, m] : matrices)
        if (int(s) == space) return m;
    return SWS_CS_ITU601;
}

bool isFullRange(const AVFrame& f)
{
    switch (f.format) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P:
    case AV_PIX_FMT_YUVJ411P:
        return true;
    default:
        return tagValue(f.color_range) == int(AVCOL_RANGE_JPEG);
    }
}

// Whether the first component is 8-bit luma we can copy byte by byte.
bool hasOwnLuma(const AVPixFmtDescriptor* d)
{
    if (!d || (d->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BITSTREAM |
                           AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_FLOAT | AV_PIX_FMT_FLAG_BAYER)))
        return false;
    const AVComponentDescriptor& y = d->comp[0];
    return d->nb_components >= 1 && y.depth == 8 && y.shift == 0 && y.step >= 1;
}

LumaPlane copyLuma(const AVFrame& f, const AVComponentDescriptor& y)
{
    LumaPlane plane;
    plane.resize(f.width, f.height);
    for (int row = 0; row < f.height; ++row) {
        const uint8_t* in = f.data[y.plane] + ptrdiff_t(row) * f.linesize[y.plane] + y.offset;
        uint8_t* out = plane.pixels.data() + size_t(row) * size_t(f.width);
        if (y.step == 1) {
            std::memcpy(out, in, size_t(f.width));
        } else {
            for (int x = 0; x < f.width; ++x) out[x] = in[ptrdiff_t(x) * y.step];
        }
    }
    return plane;
}

} // namespace

FrameConverter::~FrameConverter()
{
    giveBackScaler(rgbKey_, rgb_);
    giveBackScaler(lumaKey_, luma_);
}

SwsContext* FrameConverter::scaler(SwsContext*& slot, ScalerKey& slotKey, const ScalerKey& key)
{
    if (slot && slotKey == key) return slot;
    giveBackScaler(slotKey, slot);
    slot = takeScaler(key);
    slotKey = key;
    return slot;
}

std::pair<int, int> FrameConverter::outputSize(const AVFrame& f) const
{
    return scale_ ? scaleSize_ : std::pair{f.width, f.height};
}

QImage FrameConverter::picture(const AVFrame& f, const std::string& what)
{
    const auto pixFmt = AVPixelFormat(f.format);
    if (!sws_isSupportedInput(pixFmt)) {
        const char* name = av_get_pix_fmt_name(pixFmt);
        throw EInvalidGraphic("cannot convert " + what + ": its pixel format " + (name ? name : "(unknown)") +
                              " has no conversion to RGB");
    }
    const auto [outW, outH] = outputSize(f);
    const ScalerKey key{f.width, f.height, f.format, outW, outH, AV_PIX_FMT_BGRA, rgbFlags, matrixOf(f),
                         isFullRange(f) ? 1 : 0};
    SwsContext* rgb = scaler(rgb_, rgbKey_, key);
    if (!rgb) throw EInvalidGraphic("cannot convert " + what + " to RGB");

    QImage out(outW, outH, QImage::Format_RGB32);
    if (out.isNull()) throw EInvalidGraphic("out of memory converting " + what);
    uint8_t* dst[4] = {out.bits(), nullptr, nullptr, nullptr};
    int dstStride[4] = {int(out.bytesPerLine()), 0, 0, 0};
    if (sws_scale(rgb, f.data, f.linesize, 0, f.height, dst, dstStride) != outH)
        throw EInvalidGraphic("cannot convert " + what + " to RGB");
    // Format_RGB32 wants 0xff in the alpha byte: swscale writes that for a
    // source without alpha, and the source's alpha otherwise.
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(pixFmt);
    if (d && (d->flags & AV_PIX_FMT_FLAG_ALPHA)) {
        for (int y = 0; y < outH; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(out.scanLine(y));
            for (int x = 0; x < outW; ++x) row[x] |= 0xff000000u;
        }
    }
    return out;
}

std::shared_ptr<const LumaPlane> FrameConverter::luma(const AVFrame& f, const std::string& what)
{
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(AVPixelFormat(f.format));
    if (!hasOwnLuma(d)) return nullptr;
    auto own = std::make_shared<LumaPlane>(copyLuma(f, d->comp[0]));
    const auto [outW, outH] = outputSize(f);
    if (f.width == outW && f.height == outH) return own;
    const ScalerKey key{f.width, f.height, AV_PIX_FMT_GRAY8, outW, outH, AV_PIX_FMT_GRAY8, lumaFlags, -1, -1};
    SwsContext* luma = scaler(luma_, lumaKey_, key);
    if (!luma) throw EInvalidGraphic("cannot scale the luma of " + what);
    auto scaled = std::make_shared<LumaPlane>();
    scaled->resize(outW, outH);
    const uint8_t* src[4] = {own->pixels.data(), nullptr, nullptr, nullptr};
    const int srcStride[4] = {own->width, 0, 0, 0};
    uint8_t* dst[4] = {scaled->pixels.data(), nullptr, nullptr, nullptr};
    const int dstStride[4] = {outW, 0, 0, 0};
    if (sws_scale(luma, src, srcStride, 0, f.height, dst, dstStride) != outH)
        throw EInvalidGraphic("cannot scale the luma of " + what);
    return scaled;
}
