#include "sources/bitmap_file.h"

#include "core/exceptions.h"
#include "core/picture_luma.h"
#include "sources/bitmap_decode.h"
#include "sources/decode_ahead.h"
#include "sources/file_identity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// The file a picture was last decoded from: a pass reads frame k + 1 that
// the pass before has just decoded (frame k + 1 of pass k is frame k of
// pass k + 1), and decoding costs more than all the rest of a pass. Any
// change to the file makes it decode anew.
struct LastDecoded {
    FileIdentity file;
    Frame frame; // shared with the picture that shows it, not copied
};
LastDecoded lastDecoded;

} // namespace

std::string describeBitmapFile(const std::string& fileName)
{
    const QString abs = QDir::current().absoluteFilePath(QString::fromStdString(fileName));
    return "\"" + abs.toStdString() + "\"";
}

Frame readBitmapFile(const std::string& fileName, QImage& spare)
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
    if (identity && *identity == lastDecoded.file) return lastDecoded.frame;
    Frame frame;
    std::optional<Frame> ahead;
    if (identity) ahead = decode_ahead::take(QDir::current().absoluteFilePath(name), *identity, spare);
    if (ahead) {
        frame = std::move(*ahead);
    } else {
        QImage& picture = frame.picture;
        // Decoding into a picture still shown elsewhere would copy it first.
        if (spare.isDetached()) picture.swap(spare);
        const QByteArray bytes = file.readAll();
        if (const auto problem = decodeBitmap(bytes, picture))
            throw EInvalidGraphic("Bitmap image is not valid: " + describeBitmapFile(fileName) +
                                  (problem->empty() ? "." : " (" + *problem + ")."));
        auto luma = std::make_shared<LumaPlane>();
        fillPictureLuma(picture, *luma);
        frame.luma = std::move(luma);
    }
    lastDecoded.file = identity.value_or(FileIdentity{});
    lastDecoded.frame = frame;
    return frame;
}

void readBitmapFileAhead(const std::string& fileName)
{
    decode_ahead::request(QDir::current().absoluteFilePath(QString::fromStdString(fileName)));
}
