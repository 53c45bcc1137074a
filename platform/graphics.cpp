#include "platform/graphics.h"

#include "platform/bitmap_check.h"
#include "platform/exceptions.h"

#include <QBuffer>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <optional>
#include <sys/stat.h>

namespace {

// Bigger files are refused before they are read: no frame comes near it.
constexpr qint64 maxBitmapFileBytes = qint64(256) << 20;

std::string describe(const std::string& fileName)
{
    const QString abs = QDir::current().absoluteFilePath(QString::fromStdString(fileName));
    return "\"" + abs.toStdString() + "\"";
}

// The file a picture was last decoded from, as the file system tells it
// apart: a pass reads frame k + 1 that the pass before has just decoded
// (frame k + 1 of pass k is frame k of pass k + 1), and decoding costs more
// than all the rest of a pass. Any change to the file (device, inode, size,
// modification or change time to the nanosecond) makes it decode anew.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{}, changed{};
    bool operator==(const FileIdentity& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

struct LastDecoded {
    FileIdentity file;
    QImage image; // shared with the picture that shows it, not copied
};
LastDecoded lastDecoded;

std::optional<FileIdentity> identify(const QString& name)
{
    struct stat st;
    if (::stat(QFile::encodeName(name).constData(), &st) != 0) return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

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

} // namespace

void TPicture::LoadFromFile(const std::string& fileName)
{
    const QString name = QString::fromStdString(fileName);
    const QFileInfo info(name);
    if (!info.exists())
        throw EFOpenError("Cannot open file " + describe(fileName) + ". No such file.");
    if (info.isDir())
        throw EFOpenError("Cannot open file " + describe(fileName) + ". It is a folder.");
    // Pipes and devices could block or never end.
    if (!info.isFile())
        throw EFOpenError("Cannot open file " + describe(fileName) + ". It is not a regular file.");
    if (info.size() > maxBitmapFileBytes)
        throw EInvalidGraphic("Bitmap image is not valid: " + describe(fileName) + " (the file is too large).");

    const std::optional<FileIdentity> identity = identify(name);
    if (identity && *identity == lastDecoded.file) {
        // Opening still has to succeed, as it would for a decode.
        QFile check(name);
        if (!check.open(QIODevice::ReadOnly))
            throw EFOpenError("Cannot open file " + describe(fileName) + ". " + check.errorString().toStdString() + ".");
        QImage same = lastDecoded.image;
        bitmap_.Swap(same);
        return;
    }

    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError("Cannot open file " + describe(fileName) + ". " + file.errorString().toStdString() + ".");
    const QByteArray bytes = file.readAll();
    const std::string problem = bitmapProblem(bytes);
    if (!problem.empty())
        throw EInvalidGraphic("Bitmap image is not valid: " + describe(fileName) + " (" + problem + ").");

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    // The reader reuses spare_'s memory when it has the size and format of
    // the new picture, as it does from frame to frame.
    if (!reader.read(&spare_) || spare_.isNull())
        throw EInvalidGraphic("Bitmap image is not valid: " + describe(fileName) + ".");
    if (indexBeyondPalette(spare_))
        throw EInvalidGraphic("Bitmap image is not valid: " + describe(fileName) +
                              " (its pixels use colours beyond its palette).");
    // A picture with an alpha channel: its colours are stored as they are, and
    // the alpha byte is not read, so the same memory serves without a copy.
    if (spare_.format() == QImage::Format_ARGB32)
        spare_.reinterpretAsFormat(QImage::Format_RGB32);
    else if (spare_.format() != QImage::Format_RGB32)
        spare_ = spare_.convertToFormat(QImage::Format_RGB32);
    bitmap_.Swap(spare_);
    lastDecoded.file = identity.value_or(FileIdentity{});
    lastDecoded.image = bitmap_.Image();
}

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() { EndPainting(); }

QPainter& TCanvas::painter()
{
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&layer());
        painter_->setRenderHint(QPainter::Antialiasing, false);
    }
    return *painter_;
}

void TCanvas::EndPainting()
{
    painter_.reset();
    painterPen_ = -1;
}

void TCanvas::usePen(QPainter& p, int width, Qt::PenCapStyle cap)
{
    const int64_t key = int64_t(uint32_t(pen_.Color())) | int64_t(width) << 32 | int64_t(cap) << 48;
    if (key == painterPen_) return;
    p.setPen(QPen(toQColor(pen_.Color()), width, Qt::SolidLine, cap));
    painterPen_ = key;
}

QImage& TCanvas::layer()
{
    if (layer_.isNull() && !layerSize_.isEmpty()) {
        layer_ = QImage(layerSize_, QImage::Format_ARGB32_Premultiplied);
        layer_.fill(Qt::transparent);
    }
    return layer_;
}

const QImage& TCanvas::Layer()
{
    EndPainting();
    return layer();
}

void TCanvas::Resize(QSize surfaceSize)
{
    if (layerSize_ == surfaceSize) return;
    EndPainting();
    layerSize_ = surfaceSize;
    if (layer_.isNull()) return; // nothing drawn yet: made at the new size when used
    QImage grown(surfaceSize, QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    QPainter p(&grown);
    p.drawImage(0, 0, layer_);
    p.end();
    layer_ = std::move(grown);
}

void TCanvas::Clear()
{
    EndPainting();
    if (!layer_.isNull()) layer_.fill(Qt::transparent);
}

void TCanvas::LineTo(int x, int y)
{
    const QPoint from = toLayer(pos_.x(), pos_.y());
    const QPoint to = toLayer(x, y);
    pos_ = QPoint(x, y);
    if (discard_ || layerSize_.isEmpty()) return;
    QPainter& p = painter();
    const int w = pen_.Width() < 1 ? 1 : pen_.Width();
    if (from == to) {
        if (w > 1) p.fillRect(to.x() - w / 2, to.y() - w / 2, w, w, toQColor(pen_.Color()));
        return;
    }
    if (w == 1) {
        // A flat cap leaves the end point out, as a line to a point should.
        usePen(p, 0, Qt::FlatCap);
        p.drawLine(from, to);
        return;
    }
    usePen(p, w, Qt::RoundCap);
    p.drawLine(from, to);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (discard_ || layerSize_.isEmpty() || right <= left || bottom <= top) return;
    QPainter& p = painter();
    const QPoint tl = toLayer(left, top);
    const int w = right - left, h = bottom - top;
    p.fillRect(tl.x(), tl.y(), w, h, toQColor(clBtnFace));
    const QColor colour = toQColor(pen_.Color());
    p.fillRect(tl.x(), tl.y(), w, 1, colour);
    p.fillRect(tl.x(), tl.y() + h - 1, w, 1, colour);
    p.fillRect(tl.x(), tl.y(), 1, h, colour);
    p.fillRect(tl.x() + w - 1, tl.y(), 1, h, colour);
}
