// Bytes of a bitmap file to a picture: the file check, Qt's decoder, and the
// one pixel format every picture is kept in.
#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>
#include <string>

// Bigger files are refused before they are read: no frame comes near it.
constexpr qint64 maxBitmapFileBytes = qint64(256) << 20;

// Decodes bytes into image (Format_RGB32; image's memory is reused when it
// fits). Nothing on success; else why the bitmap is not valid, which may be
// empty when the decoder gives no reason. On failure image is unspecified.
std::optional<std::string> decodeBitmap(const QByteArray& bytes, QImage& image);

// Any other picture Qt reads (PNG, JPEG, PPM/PGM, TIFF, ...; 8 or 16 bits,
// grey or colour) into image as Format_RGB32. A 16-bit sample v becomes
// round(v * 255 / 65535), the PNG rule of rescaling sample depth; a grey
// picture gives red = green = blue; alpha is not read. Nothing on success,
// else why not (possibly empty).
std::optional<std::string> decodePicture(const QByteArray& bytes, QImage& image);

// The decoder a frame file takes by its name: decodeBitmap for ".bmp",
// decodePicture for any other.
bool isBitmapName(const QString& fileName);
std::optional<std::string> decodeFrameFile(const QString& fileName, const QByteArray& bytes, QImage& image);
