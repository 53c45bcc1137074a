#include "views/epe_map_view.h"

#include "views/colour_ramp.h"
#include "views/view_colours.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Inferno's colours at 0, 1/4, 1/2, 3/4 and 1.
constexpr std::array<RampStop, 5> ramp{{
    {0.00, 0, 0, 4},
    {0.25, 87, 16, 110},
    {0.50, 188, 55, 84},
    {0.75, 249, 142, 9},
    {1.00, 252, 255, 164},
}};

// The cell a sample's motion stands for in frame T: its cell for forward
// fields, its cell moved onto its match for backward ones (as the dense
// measures compare them).
CellRect cellInT(const VectorField& field, const FieldSample& s)
{
    if (field.direction == MatchDirection::forward) return s.cell;
    CellRect c = s.cell;
    c.x += s.mx - s.x;
    c.y += s.my - s.y;
    return c;
}

// Each pixel's estimate, painted cell by cell; NaN where none.
std::vector<float> estimatePlane(const VectorField& field, int width, int height)
{
    std::vector<float> uv(2 * size_t(width) * size_t(height), NAN);
    field.forEachSample([&](const FieldSample& s) {
        const CellRect c = cellInT(field, s);
        const float u = float(field.motionX(s)), v = float(field.motionY(s));
        const int x0 = int(std::max<int64_t>(c.x, 0)), x1 = int(std::min<int64_t>(int64_t(c.x) + c.width, width));
        const int y0 = int(std::max<int64_t>(c.y, 0)), y1 = int(std::min<int64_t>(int64_t(c.y) + c.height, height));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                float* at = &uv[2 * (size_t(y) * size_t(width) + size_t(x))];
                at[0] = u;
                at[1] = v;
            }
    });
    return uv;
}

void drawColourBar(QImage& image)
{
    const int w = std::min(100, image.width() / 3), h = std::max(4, std::min(10, image.height() / 24));
    if (w < 10 || image.height() < 3 * h) return;
    const int x0 = image.width() - w - 6, y0 = image.height() - h - 6;
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y0 + y));
        for (int x = 0; x < w; ++x) line[x0 + x] = epeColour(epeMapRange * (x + 0.5) / w);
    }
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(x0 - 1, y0 - 1, w + 1, h + 1);
    // A tick a pixel: 1 to 4 px.
    for (int px = 1; px < int(epeMapRange); ++px) {
        const int x = x0 + int(std::lround(w * px / epeMapRange));
        painter.drawLine(x, y0 - 3, x, y0 - 1);
    }
}

} // namespace

QRgb epeColour(double epe)
{
    return rampColour(ramp, std::isfinite(epe) ? epe / epeMapRange : 1.0);
}

PixelError pixelError(const VectorField& field, const FlowTruth& truth, int x, int y)
{
    PixelError e;
    e.truth = truth.at(x, y, e.tu, e.tv);
    // A dense field's own pixel, or the last cell visited that holds the
    // pixel, as the map paints them.
    FieldSample own;
    if (field.isDense()) {
        if (x >= 0 && y >= 0 && x < field.dense.width && y < field.dense.height &&
            field.sampleAt(size_t(y) * size_t(field.dense.width) + size_t(x), own)) {
            e.estimate = true;
            e.eu = double(float(field.motionX(own)));
            e.ev = double(float(field.motionY(own)));
        }
    } else {
        for (auto s = field.samples.rbegin(); s != field.samples.rend(); ++s)
            if (cellInT(field, *s).contains(x, y)) {
                e.estimate = true;
                e.eu = double(float(field.motionX(*s)));
                e.ev = double(float(field.motionY(*s)));
                break;
            }
    }
    if (e.truth && e.estimate) e.epe = std::hypot(e.eu - e.tu, e.ev - e.tv);
    return e;
}

QImage epeMapView(const VectorField& field, const FlowTruth* truth, int width, int height)
{
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    image.fill(formColour);
    if (image.isNull() || !truth) return image;
    const std::vector<float> estimate = estimatePlane(field, width, height);
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            double tu, tv;
            const float* e = &estimate[2 * (size_t(y) * size_t(width) + size_t(x))];
            if (std::isnan(e[0]) || !truth->at(x, y, tu, tv)) continue;
            line[x] = epeColour(std::hypot(e[0] - tu, e[1] - tv));
        }
    }
    drawColourBar(image);
    return image;
}
