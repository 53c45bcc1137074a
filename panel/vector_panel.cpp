#include "panel/vector_panel.h"

#include "core/colour_rows.h"

#include <cmath>

namespace {

// q on the panel's pixel grid: a refined match at its nearest pixel, halves up.
int nearestPixel(double coordinate) { return int(std::floor(coordinate + 0.5)); }

} // namespace

void clearVectorPanel(TCanvas& canvas, QPoint origin)
{
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetColor(clBlue);
    canvas.Rectangle(origin.x(), origin.y(), origin.x() + frameWidth, origin.y() + frameHeight);
}

void drawVector(TCanvas& canvas, QPoint origin, int x, int y)
{
    const QPoint p = origin + QPoint(x, y);
    canvas.Pen()->SetWidth(1);
    canvas.LineTo(p.x(), p.y());
    canvas.Pen()->SetWidth(3);
    canvas.MoveTo(p.x(), p.y());
    canvas.LineTo(p.x(), p.y());
}

void drawField(TCanvas& canvas, QPoint origin, const VectorField& field, VectorDrawing drawing)
{
    auto moveTo = [&](int x, int y) { canvas.MoveTo(origin.x() + x, origin.y() + y); };
    if (drawing == VectorDrawing::fromMatchCentreToBlockCentre) {
        field.forEachSample([&](const FieldSample& s) {
            const int cx = s.cell.width / 2, cy = s.cell.height / 2;
            // Blocks of a larger frame whose centre is beyond the panel are not drawn.
            if (s.x + cx >= frameWidth || s.y + cy >= frameHeight) return;
            moveTo(nearestPixel(VectorField::matchX(s)) + cx, nearestPixel(VectorField::matchY(s)) + cy);
            if (s.drawn) drawVector(canvas, origin, s.x + cx, s.y + cy);
        });
        return;
    }
    const bool fromSample = drawing == VectorDrawing::fromSampleToMatch;
    field.forEachSample([&](const FieldSample& s) {
        if (fromSample)
            moveTo(s.x, s.y);
        else
            moveTo(nearestPixel(VectorField::matchX(s)), nearestPixel(VectorField::matchY(s)));
        if (!s.drawn) return;
        if (fromSample)
            drawVector(canvas, origin, nearestPixel(VectorField::matchX(s)), nearestPixel(VectorField::matchY(s)));
        else
            drawVector(canvas, origin, s.x, s.y);
    });
}

QImage renderVectorPanel(const VectorField& field, VectorDrawing drawing)
{
    TCanvas canvas;
    canvas.Resize(QSize(frameWidth, frameHeight));
    clearVectorPanel(canvas, QPoint(0, 0));
    drawField(canvas, QPoint(0, 0), field, drawing);
    QImage out(frameWidth, frameHeight, QImage::Format_RGB32);
    out.fill(toQColor(clBtnFace));
    QPainter p(&out);
    p.drawImage(QPoint(0, 0), canvas.Layer());
    return out;
}
