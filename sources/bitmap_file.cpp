#include "sources/bitmap_file.h"

#include "core/exceptions.h"
#include "core/picture_luma.h"
#include "sources/bitmap_decode.h"

#include <QFile>
#include <QFileInfo>

#include <optional>


std::string describeBitmapFile(const std::string& fileName)
{
    return "\"" + QFileInfo(QString::fromStdString(fileName)).absoluteFilePath().toStdString() + "\"";
}

Frame BitmapFileReader::read(const std::string& fileName)
{
    const QString name = QString::fromStdString(fileName);
    const QFileInfo info(name);
    if (!info.exists())
        throw EFOpenError("Cannot open file " + describeBitmapFile(fileName) + ". No such file.");
    if (info.isDir())
        throw EFOpenError("Cannot open file " + describeBitmapFile(fileName) + ". It is a folder.");
    // Pipes and devices could block or never end.
    if (!info.isFile())
        throw EFOpenError("Cannot open file " + describeBitmapFile(fileName) + ". It is not a regular file.");
    if (info.size() > maxBitmapFileBytes)
        throw EInvalidGraphic("Bitmap image is not valid: " + describeBitmapFile(fileName) + " (the file is too large).");

    // Opening has to succeed even for a file decoded before.
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError("Cannot open file " + describeBitmapFile(fileName) + ". " + file.errorString().toStdString() + ".");
    const std::optional<FileIdentity> identity = identify(name);
    if (identity && *identity == lastFile_) return lastFrame_;
    Frame frame;
    std::optional<Frame> ahead;
    if (identity) ahead = ahead_.take(info.absoluteFilePath(), *identity, spare_);
    if (ahead) {
        frame = std::move(*ahead);
    } else {
        QImage& picture = frame.picture;
        // Decoding into a picture still shown elsewhere would copy it first.
        if (spare_.isDetached()) picture.swap(spare_);
        const QByteArray bytes = file.readAll();
        if (const auto problem = decodeFrameFile(name, bytes, picture))
            throw EInvalidGraphic(std::string(isBitmapName(name) ? "Bitmap image" : "Picture") +
                                  " is not valid: " + describeBitmapFile(fileName) +
                                  (problem->empty() ? "." : " (" + *problem + ")."));
        auto luma = std::make_shared<LumaPlane>();
        fillPictureLuma(picture, *luma);
        frame.luma = std::move(luma);
    }
    lastFile_ = identity.value_or(FileIdentity{});
    lastFrame_ = frame;
    return frame;
}

void BitmapFileReader::readAhead(const std::string& fileName)
{
    ahead_.request(QFileInfo(QString::fromStdString(fileName)).absoluteFilePath());
}

void BitmapFileReader::recycle(QImage&& picture)
{
    if (picture.isDetached()) spare_ = std::move(picture);
}
