#include "views/flow_colour.h"

#include "views/view_colours.h"
#include "views/view_scale.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

struct WheelRun {
    int length;
    // Each channel: 0 or 255 held, +1 rising, -1 falling across the run.
    std::array<int, 3> channel;
};

constexpr int held0 = 0, held255 = 255, rising = 1, falling = -1;

constexpr std::array<WheelRun, 6> wheelRuns{{
    {15, {held255, rising, held0}},   // red -> yellow
    {6, {falling, held255, held0}},   // yellow -> green
    {4, {held0, held255, rising}},    // green -> cyan
    {11, {held0, falling, held255}},  // cyan -> blue
    {13, {rising, held0, held255}},   // blue -> magenta
    {6, {held255, held0, falling}},   // magenta -> red
}};

using Wheel = std::array<std::array<int, 3>, 55>;

Wheel makeWheel()
{
    Wheel wheel{};
    int k = 0;
    for (const WheelRun& run : wheelRuns) {
        for (int i = 0; i < run.length; ++i, ++k) {
            for (int c = 0; c < 3; ++c) {
                const int rule = run.channel[c];
                const int step = 255 * i / run.length;
                wheel[k][c] = rule == rising ? step : rule == falling ? 255 - step : rule;
            }
        }
    }
    return wheel;
}

const Wheel& wheel()
{
    static const Wheel w = makeWheel();
    return w;
}

void drawLegendWheel(QImage& image)
{
    const int radius = std::min({18, image.width() / 6, image.height() / 6});
    if (radius < 4) return;
    const int cx = image.width() - radius - 4;
    const int cy = image.height() - radius - 4;
    for (int y = -radius; y <= radius; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(cy + y));
        for (int x = -radius; x <= radius; ++x) {
            if (x * x + y * y <= radius * radius) line[cx + x] = flowColour(x, y, radius);
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(cx + 0.5, cy + 0.5), radius + 0.5, radius + 0.5);
}

} // namespace

QRgb flowColour(double u, double v, double maxLength)
{
    if (!std::isfinite(u) || !std::isfinite(v)) return qRgb(0, 0, 0);
    const double length = std::hypot(u, v);
    if (length == 0 || !(maxLength > 0)) return qRgb(255, 255, 255);
    const double r = length / maxLength;
    const int hues = int(wheel().size());
    const double position = (std::atan2(-v, -u) / std::numbers::pi + 1) / 2 * (hues - 1);
    const int k0 = std::clamp(int(position), 0, hues - 1);
    const int k1 = (k0 + 1) % hues;
    const double f = position - k0;
    std::array<int, 3> out{};
    for (int c = 0; c < 3; ++c) {
        double col = (1 - f) * wheel()[k0][c] + f * wheel()[k1][c];
        col = r <= 1 ? 255 - r * (255 - col) : col * 0.75;
        out[c] = int(std::lround(std::clamp(col, 0.0, 255.0)));
    }
    return qRgb(out[0], out[1], out[2]);
}

double longestMotion(const VectorField& field)
{
    double longest = 0;
    field.forEachSample([&](const FieldSample& s) {
        longest = std::max(longest, std::hypot(double(field.motionX(s)), double(field.motionY(s))));
    });
    return longest;
}

QImage flowColourView(const VectorField& field, int width, int height, double scale)
{
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    image.fill(formColour);
    if (image.isNull()) return image;
    const double norm = scale > 0 ? scale : robustViewScale(field);
    field.forEachSample([&](const FieldSample& s) {
        double u = field.motionX(s), v = field.motionY(s);
        saturateMotion(u, v, norm);
        const QRgb colour = flowColour(u, v, norm);
        const int x0 = std::max(s.cell.x, 0), x1 = std::min(s.cell.x + s.cell.width, width);
        const int y0 = std::max(s.cell.y, 0), y1 = std::min(s.cell.y + s.cell.height, height);
        for (int y = y0; y < y1; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::fill(line + x0, line + std::max(x0, x1), colour);
        }
    });
    drawLegendWheel(image);
    return image;
}

double longestTruthMotion(const FlowTruth& truth)
{
    double longest = 0, u, v;
    for (int y = 0; y < truth.height; ++y)
        for (int x = 0; x < truth.width; ++x)
            if (truth.at(x, y, u, v)) longest = std::max(longest, std::hypot(u, v));
    return longest;
}

QImage truthColourView(const FlowTruth* truth, int width, int height, double scale)
{
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    image.fill(formColour);
    if (image.isNull() || !truth) return image;
    const double norm = scale > 0 ? scale : minViewScale;
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            double u, v;
            if (!truth->at(x, y, u, v)) continue;
            saturateMotion(u, v, norm);
            line[x] = flowColour(u, v, norm);
        }
    }
    drawLegendWheel(image);
    return image;
}
