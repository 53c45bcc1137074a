#include "sources/bitmap_decode.h"

#include "core/png_check.h"
#include "sources/bitmap_check.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// An 8-bit picture whose pixels point past its colour table.
bool indexBeyondPalette(const QImage& image)
{
    if (image.format() != QImage::Format_Indexed8) return false;
    const int colours = int(image.colorCount());
    if (colours >= 256) return false;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            if (line[x] >= colours) return true;
    }
    return false;
}

// The commonest frame file, uncompressed 24-bit rows with a Windows header,
// is widened here straight into the memory of the last picture: Qt's reader
// goes pixel by pixel through a device at about four times the cost, and its
// bulk converter always allocates a new picture, whose fresh pages cost more
// than the conversion. The rows hold blue, green, red; Format_RGB32 is
// 0xffRRGGBB. Only a file the check has passed comes here, with the header
// the check read, so its rows lie inside the bytes. False for any other kind
// of bitmap, which the reader decodes (the tests hold both to the same
// pixels).
bool decodePlain24(const QByteArray& bytes, const BitmapHeader& h, QImage& image)
{
    if (h.infoSize < 40 || h.bitsPerPixel != 24 || h.compression != 0) return false;
    // The reader ignores an offset into the headers and reads on after them.
    if (h.pixelOffset < 14 + h.infoSize) return false;
    const int width = int(h.width), height = int(h.height);
    const int rows = height < 0 ? -height : height;
    if (image.width() != width || image.height() != rows || image.format() != QImage::Format_RGB32 ||
        !image.isDetached())
        image = QImage(width, rows, QImage::Format_RGB32);
    if (image.isNull()) return false;
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    const auto* pixels = reinterpret_cast<const uint8_t*>(bytes.constData()) + h.pixelOffset;
    for (int y = 0; y < rows; ++y) {
        const uint8_t* in = pixels + stride * size_t(height < 0 ? y : rows - 1 - y); // bottom row first, unless top-down
        auto* out = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, in += 3) out[x] = 0xff000000u | uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0];
    }
    return true;
}

} // namespace

std::optional<std::string> decodeBitmap(const QByteArray& bytes, QImage& image)
{
    BitmapHeader header;
    const std::string problem = bitmapProblem(bytes, &header);
    if (!problem.empty()) return problem;
    if (decodePlain24(bytes, header, image)) return std::nullopt;

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    // The reader reuses image's memory when it has the size and format of
    // the new picture, as it does from frame to frame.
    if (!reader.read(&image) || image.isNull()) return std::string();
    if (indexBeyondPalette(image)) return std::string("its pixels use colours beyond its palette");
    // A picture with an alpha channel: its colours are stored as they are, and
    // the alpha byte is not read, so the same memory serves without a copy.
    if (image.format() == QImage::Format_ARGB32)
        image.reinterpretAsFormat(QImage::Format_RGB32);
    else if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    return std::nullopt;
}

namespace {

// round(v * 255 / 65535): exact in integers (65535 is odd, so no ties).
uint32_t eightBits(uint32_t v) { return (v * 255u + 32767u) / 65535u; }

void reduceSixteenBits(const QImage& wide, QImage& image)
{
    const int width = wide.width(), height = wide.height();
    if (image.width() != width || image.height() != height || image.format() != QImage::Format_RGB32 ||
        !image.isDetached())
        image = QImage(width, height, QImage::Format_RGB32);
    if (wide.format() == QImage::Format_Grayscale16) {
        for (int y = 0; y < height; ++y) {
            const auto* in = reinterpret_cast<const uint16_t*>(wide.constScanLine(y));
            auto* out = reinterpret_cast<uint32_t*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) out[x] = 0xff000000u | eightBits(in[x]) * 0x010101u;
        }
        return;
    }
    const QImage rgb = wide.format() == QImage::Format_RGBX64 || wide.format() == QImage::Format_RGBA64
                           ? wide
                           : wide.convertToFormat(QImage::Format_RGBA64);
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgba64*>(rgb.constScanLine(y));
        auto* out = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = 0xff000000u | eightBits(in[x].red()) << 16 | eightBits(in[x].green()) << 8 | eightBits(in[x].blue());
    }
}

bool sixteenBits(QImage::Format f)
{
    return f == QImage::Format_Grayscale16 || f == QImage::Format_RGBX64 || f == QImage::Format_RGBA64 ||
           f == QImage::Format_RGBA64_Premultiplied;
}

} // namespace

std::optional<std::string> decodePicture(const QByteArray& bytes, QImage& image)
{
    if (bytes.size() > maxBitmapFileBytes) return std::string("the file is too large");
    if (std::string problem = pngProblem(bytes); !problem.empty()) return problem;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > 16384 || size.height() > 16384 || qint64(size.width()) * size.height() > (qint64(64) << 20)))
        return std::string("its picture is over 16384 a side or 64 M pixels");
    QImage read;
    if (!reader.read(&read) || read.isNull()) return reader.errorString().toStdString();
    if (sixteenBits(read.format())) {
        reduceSixteenBits(read, image);
        return std::nullopt;
    }
    if (read.format() == QImage::Format_ARGB32) read.reinterpretAsFormat(QImage::Format_RGB32);
    image = read.format() == QImage::Format_RGB32 ? std::move(read) : read.convertToFormat(QImage::Format_RGB32);
    return std::nullopt;
}

bool isBitmapName(const QString& fileName) { return fileName.endsWith(".bmp", Qt::CaseInsensitive); }

std::optional<std::string> decodeFrameFile(const QString& fileName, const QByteArray& bytes, QImage& image)
{
    return isBitmapName(fileName) ? decodeBitmap(bytes, image) : decodePicture(bytes, image);
}
