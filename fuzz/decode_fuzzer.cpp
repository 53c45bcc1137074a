// libFuzzer target: arbitrary bytes through the bitmap file check and the
// decoder alone, and the luma of what decodes. A fast target: a minute tries
// well over 100,000 inputs. Whatever the bytes: a picture in the one pixel
// format, or a refusal; never a crash, an overflow or a huge allocation.
#include "core/picture_luma.h"
#include "fuzz/fuzz_limits.h"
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
    if (decodeBitmap(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), picture))
        return 0;
    if (picture.format() != QImage::Format_RGB32 || picture.isNull()) std::abort();
    fillPictureLuma(picture, luma);
    return 0;
}
