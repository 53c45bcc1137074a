// Colours, pens, pictures and the drawing canvas of a form.
#pragma once

#include "core/colour_rows.h"

#include <QImage>
#include <QPainter>
#include <QPoint>

#include <cstdint>
#include <memory>
#include <string>

// Packed colour: red in bits 0-7, green 8-15, blue 16-23, bits 24-31 zero.
using TColor = int32_t;

constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWindowText = 0x000000;
// The face colour of buttons and forms; fixed, so that saved panels and
// screenshots look the same on every desktop.
constexpr TColor clBtnFace = 0xF0F0F0;

inline QColor toQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// The opaque 0xAARRGGBB pixel of a packed colour.
inline QRgb opaquePixel(TColor c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Packed colour of a 0xAARRGGBB pixel; the alpha byte is dropped.
inline TColor fromQRgb(QRgb p) { return TColor(packedColour(p)); }

class TPen {
public:
    int Width() const { return width_; }
    void SetWidth(int w) { width_ = w; }
    TColor Color() const { return color_; }
    void SetColor(TColor c) { color_ = c; }

private:
    int width_ = 1;
    TColor color_ = clWindowText;
};

// A decoded bitmap. Pixels outside it read as -1.
class TBitmap {
public:
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    TColor Pixel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return -1;
        return fromQRgb(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
    }
    const QImage& Image() const { return image_; }
    // Makes image the bitmap and hands back the one it replaces.
    void Swap(QImage& image) { image_.swap(image); }

private:
    QImage image_; // Format_RGB32 once loaded
};

class TPicture {
public:
    // Shows picture and hands back the one it showed until now.
    QImage Show(QImage picture);
    TBitmap* Bitmap() { return &bitmap_; }
    const TBitmap* Bitmap() const { return &bitmap_; }

private:
    TBitmap bitmap_;
};

// The canvas of a form: what it draws is kept in a layer over the form's own
// surface and stays visible until the form is refreshed. Coordinates are
// client coordinates (they follow scrolling); the layer is in surface
// coordinates, so a drawing scrolls together with the controls.
class TCanvas {
public:
    TCanvas();
    ~TCanvas();

    TPen* Pen() { return &pen_; }

    void MoveTo(int x, int y) { pos_ = QPoint(x, y); }
    // A line from the pen position to (x, y): with a 1-pixel pen the pen
    // position's pixel is drawn and (x, y) is not, in every direction (see
    // thin_line.h). A line of zero length with a pen wider than 1 leaves a dot
    // of the pen's width centred on (x, y).
    void LineTo(int x, int y);
    // Outline with the pen, inside filled with the brush (the form colour);
    // right and bottom exclusive.
    void Rectangle(int left, int top, int right, int bottom);

    // Used by the form.
    void Clear();
    void Resize(QSize surfaceSize);
    void SetOrigin(QPoint clientToSurface) { origin_ = clientToSurface; }
    void EndPainting();
    const QImage& Layer();

private:
    QPainter& painter();
    // The layer is made on first use: a form nobody draws on never pays for a
    // surface-sized image (allocating and clearing it costs more than several
    // passes).
    QImage& layer();
    // Sets the painter's pen only when it changes: a pen made per line would
    // cost an allocation for every vector.
    void usePen(QPainter& p, int width, Qt::PenCapStyle cap);
    QPoint toLayer(int x, int y) const { return QPoint(x, y) + origin_; }
    // Fills area (layer coordinates, clipped to the layer) without a painter.
    void fillLayer(QRect area, TColor colour);

    TPen pen_;
    QPoint pos_;
    QPoint origin_;
    QSize layerSize_;
    QImage layer_; // null until first used, then layerSize_ big
    std::unique_ptr<QPainter> painter_;
    int64_t painterPen_ = -1; // colour, width and cap of the painter's pen
};
