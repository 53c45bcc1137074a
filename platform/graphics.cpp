#include "platform/graphics.h"

#include "platform/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// Frames are 352 x 288; anything far beyond is refused before decoding so that
// a hostile header cannot make us allocate gigabytes.
constexpr int maxPictureSide = 16384;

std::string describe(const std::string& fileName)
{
    const QString abs = QDir::current().absoluteFilePath(QString::fromStdString(fileName));
    return "\"" + abs.toStdString() + "\"";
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

    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError("Cannot open file " + describe(fileName) + ". " + file.errorString().toStdString() + ".");

    QImageReader reader(&file, "bmp");
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() <= 0 || size.height() <= 0)
        throw EInvalidGraphic("Bitmap image is not valid: " + describe(fileName) + ".");
    if (size.width() > maxPictureSide || size.height() > maxPictureSide)
        throw EInvalidGraphic("Bitmap image is too large (" + std::to_string(size.width()) + " x " +
                              std::to_string(size.height()) + "): " + describe(fileName) + ".");
    // The reader reuses spare_'s memory when it has the size and format of
    // the new picture, as it does from frame to frame.
    if (!reader.read(&spare_) || spare_.isNull())
        throw EInvalidGraphic("Bitmap image is not valid: " + describe(fileName) + ".");
    if (spare_.format() != QImage::Format_RGB32) spare_ = spare_.convertToFormat(QImage::Format_RGB32);
    bitmap_.Swap(spare_);
}

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() { EndPainting(); }

QPainter& TCanvas::painter()
{
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&layer_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
    }
    return *painter_;
}

void TCanvas::EndPainting() { painter_.reset(); }

const QImage& TCanvas::Layer()
{
    EndPainting();
    return layer_;
}

void TCanvas::Resize(QSize surfaceSize)
{
    if (layer_.size() == surfaceSize) return;
    EndPainting();
    QImage grown(surfaceSize, QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    if (!layer_.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, layer_);
    }
    layer_ = std::move(grown);
}

void TCanvas::Clear()
{
    EndPainting();
    layer_.fill(Qt::transparent);
}

void TCanvas::LineTo(int x, int y)
{
    const QPoint from = toLayer(pos_.x(), pos_.y());
    const QPoint to = toLayer(x, y);
    pos_ = QPoint(x, y);
    if (discard_ || layer_.isNull()) return;
    QPainter& p = painter();
    const QColor colour = toQColor(pen_.Color());
    const int w = pen_.Width() < 1 ? 1 : pen_.Width();
    if (from == to) {
        if (w > 1) p.fillRect(to.x() - w / 2, to.y() - w / 2, w, w, colour);
        return;
    }
    if (w == 1) {
        // A flat cap leaves the end point out, as a line to a point should.
        p.setPen(QPen(colour, 0, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(from, to);
        return;
    }
    p.setPen(QPen(colour, w, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (discard_ || layer_.isNull() || right <= left || bottom <= top) return;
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
