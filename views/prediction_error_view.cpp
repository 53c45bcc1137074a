#include "views/prediction_error_view.h"

#include "views/view_colours.h"

#include "core/bilinear_sample.h"
#include "core/luma_interpolation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

bool inside(const LumaView& plane, int64_t x, int64_t y)
{
    return x >= 0 && y >= 0 && x < plane.width && y < plane.height;
}

// A dense flow's cells against their bilinear matches.
void drawContinuous(QImage& image, const VectorField& field, const LumaView& own, const LumaView& other)
{
    field.forEachSample([&](const FieldSample& s) {
        const double dx = VectorField::matchX(s) - s.x, dy = VectorField::matchY(s) - s.y;
        const int64_t x0 = std::max<int64_t>(s.cell.x, 0), y0 = std::max<int64_t>(s.cell.y, 0);
        const int64_t x1 = std::min<int64_t>({int64_t(s.cell.x) + s.cell.width, image.width(), own.width});
        const int64_t y1 = std::min<int64_t>({int64_t(s.cell.y) + s.cell.height, image.height(), own.height});
        for (int64_t y = y0; y < y1; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
            for (int64_t x = x0; x < x1; ++x) {
                double predicted;
                if (!bilinearSample(other, double(x) + dx, double(y) + dy, predicted)) continue;
                const double scaled = std::abs(own.at(int(x), int(y)) - predicted) * predictionErrorGain;
                const int grey = scaled >= 255 ? 255 : int(scaled + 0.5);
                line[x] = qRgb(grey, grey, grey);
            }
        }
    });
}

} // namespace

QImage predictionErrorView(const VectorField& field, const LumaView& lumaT, const LumaView& lumaT1, int width,
                           int height)
{
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    image.fill(formColour);
    if (image.isNull()) return image;
    const bool forward = field.direction == MatchDirection::forward;
    const LumaView& own = forward ? lumaT : lumaT1;
    const LumaView& other = forward ? lumaT1 : lumaT;
    // Refined matches: the cell's match interpolated as the search and the
    // quality measures interpolate it, when it lies wholly inside.
    HalfSamplePlanes planes;
    if (field.subpel > 1) planes.setFrame(other);
    std::vector<uint8_t> match;
    if (field.subpel == 0) {
        drawContinuous(image, field, own, other);
        return image;
    }
    for (const FieldSample& s : field.samples) {
        int64_t dx = int64_t(s.mx) - s.x;
        int64_t dy = int64_t(s.my) - s.y;
        LumaView from = other;
        const CellRect& c = s.cell;
        const int64_t qx = 4 * (int64_t(c.x) + dx) + s.fracX, qy = 4 * (int64_t(c.y) + dy) + s.fracY;
        if ((s.fracX || s.fracY) && c.width > 0 && c.height > 0 && qx >= 0 && qy >= 0 &&
            qx <= 4 * int64_t(other.width - c.width) && qy <= 4 * int64_t(other.height - c.height)) {
            match.resize(size_t(c.width) * size_t(c.height));
            interpolateBlock(planes, int(qx), int(qy), c.width, c.height, match.data(), c.width);
            from = {match.data(), c.width, c.height, c.width};
            dx = -int64_t(c.x); // the cell's pixel (x, y) is the match's (x - c.x, y - c.y)
            dy = -int64_t(c.y);
        }
        const int64_t x0 = std::max<int64_t>(s.cell.x, 0);
        const int64_t x1 = std::min<int64_t>(int64_t(s.cell.x) + s.cell.width, width);
        const int64_t y0 = std::max<int64_t>(s.cell.y, 0);
        const int64_t y1 = std::min<int64_t>(int64_t(s.cell.y) + s.cell.height, height);
        for (int64_t y = y0; y < y1; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
            for (int64_t x = x0; x < x1; ++x) {
                if (!inside(own, x, y) || !inside(from, x + dx, y + dy)) continue;
                const int diff = std::abs(int(own.at(int(x), int(y))) - int(from.at(int(x + dx), int(y + dy))));
                const int grey = std::min(255, diff * predictionErrorGain);
                line[x] = qRgb(grey, grey, grey);
            }
        }
    }
    return image;
}
