#include "graphics/graphics.h"

#include "graphics/thin_line.h"

#include <algorithm>

QImage TPicture::Show(QImage picture)
{
    bitmap_.Swap(picture);
    return picture;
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
    if (layerSize_.isEmpty()) return;
    const int w = pen_.Width() < 1 ? 1 : pen_.Width();
    if (w == 1) {
        // Thousands of these a pass: written into the layer, not painted.
        drawThinLine(layer(), from, to, opaquePixel(pen_.Color()));
        return;
    }
    if (from == to) {
        fillLayer(QRect(to.x() - w / 2, to.y() - w / 2, w, w), pen_.Color());
        return;
    }
    QPainter& p = painter();
    usePen(p, w, Qt::RoundCap);
    p.drawLine(from, to);
}

void TCanvas::fillLayer(QRect area, TColor colour)
{
    QImage& image = layer();
    area &= image.rect();
    const QRgb pixel = opaquePixel(colour);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(row + area.left(), row + area.right() + 1, pixel);
    }
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (layerSize_.isEmpty() || right <= left || bottom <= top) return;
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
