// libFuzzer target: arbitrary bytes through the bitmap file check and the
// decoder alone, and the luma of what decodes. A fast target: a minute tries
// well over 100,000 inputs. Whatever the bytes: a picture in the one pixel
// format, or a refusal; never a crash, an overflow or a huge allocation.
// Bytes that begin as a PNG does go to the decoder of the other pictures a
// folder's frames may be (decodePicture: 8 and 16 bits, grey and colour).
#include "core/picture_luma.h"
#include "core/png_check.h"
#include "fuzz/fuzz_limits.h"
#include "fuzz/png_header.h"
#include "sources/bitmap_decode.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (claimsHugePicture(data, size)) return 0;
    static QImage picture; // reused, as a source reuses a frame's memory
    static LumaPlane luma;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (isPng(bytes)) {
        // Keep an input cheap: at most a million pixels claimed.
        const auto claimed = pngClaimedSize(data, size);
        if (!claimed) return 0;
        const auto [w, h] = *claimed;
        if (w > (int64_t(1) << 20) || h > (int64_t(1) << 20) || w * h > (int64_t(1) << 20)) return 0;
        if (decodePicture(bytes, picture)) return 0;
    } else if (decodeBitmap(bytes, picture)) {
        return 0;
    }
    if (picture.format() != QImage::Format_RGB32 || picture.isNull()) std::abort();
    fillPictureLuma(picture, luma);
    return 0;
}
