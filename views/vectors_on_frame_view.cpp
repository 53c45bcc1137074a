#include "views/vectors_on_frame_view.h"

#include "core/picture_luma.h"
#include "views/flow_colour.h"
#include "views/colour_ramp.h"
#include "views/view_colours.h"
#include "views/view_scale.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

namespace {

constexpr double minArrowSquare = 10;   // px between kept arrows at the least, shown 1:1
constexpr double minSmallSquare = 18;   // screen px, shown smaller: fewer arrows, each long enough to read
constexpr double arrowClearance = 4;    // px beyond the longest vector
constexpr double headLength = 6;        // px at most; 0.45 of the arrow
constexpr double minHeadLength = 3.5;   // px: a short vector still shows its direction
constexpr double headHalfAngle = 0.5;   // radians
constexpr int maxArrowScale = 8;

constexpr std::array<RampStop, 3> ramp{{
    {0.0, 0x40, 0xC8, 0xFF},
    {0.5, 0xFF, 0xE0, 0x40},
    {1.0, 0xFF, 0x40, 0x40},
}};

// The typical distance between neighbouring samples: the median step between
// consecutive samples in visiting order (along a row of a grid, the grid
// step), or the typical cell side when no two samples differ.
int typicalSpacing(const VectorField& field)
{
    std::vector<int64_t> steps;
    std::optional<FieldSample> last;
    field.forEachSample([&](const FieldSample& b) {
        if (last) {
            const int64_t step = std::max(std::abs(int64_t(b.x) - last->x), std::abs(int64_t(b.y) - last->y));
            if (step > 0) steps.push_back(step);
        }
        last = b;
    });
    if (steps.empty())
        field.forEachSample(
            [&](const FieldSample& s) { steps.push_back(std::max(1, std::min(s.cell.width, s.cell.height))); });
    if (steps.empty()) return 1;
    std::nth_element(steps.begin(), steps.begin() + ptrdiff_t(steps.size() / 2), steps.end());
    return int(std::min<int64_t>(steps[steps.size() / 2], 1 << 20));
}

QPointF arrowStart(const VectorField& field, const FieldSample& s)
{
    if (field.direction == MatchDirection::forward) return QPointF(s.x + 0.5, s.y + 0.5);
    return QPointF(s.cell.x + s.cell.width / 2.0, s.cell.y + s.cell.height / 2.0);
}

// px: the strokes, heads and dots in frame pixels, `unit` frame pixels a
// screen pixel (1 where the picture is shown 1:1).
void drawArrow(QPainter& painter, QPointF from, QPointF to, const QColor& colour, double unit)
{
    painter.setPen(QPen(colour, 1.4 * unit, Qt::SolidLine, Qt::RoundCap));
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    if (length < 0.5 * unit) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(from, 1.3 * unit, 1.3 * unit);
        return;
    }
    const double head = std::clamp(length * 0.45, minHeadLength * unit, headLength * unit);
    const double angle = std::atan2(d.y(), d.x());
    const QPointF left = to - QPointF(std::cos(angle - headHalfAngle), std::sin(angle - headHalfAngle)) * head;
    const QPointF right = to - QPointF(std::cos(angle + headHalfAngle), std::sin(angle + headHalfAngle)) * head;
    if (length > head) painter.drawLine(from, (left + right) / 2);
    QPainterPath arrowHead;
    arrowHead.moveTo(to);
    arrowHead.lineTo(left);
    arrowHead.lineTo(right);
    arrowHead.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.fillPath(arrowHead, colour);
}

} // namespace

QRgb lengthRampColour(double t)
{
    return rampColour(ramp, t);
}

ArrowLayout arrowLayout(const VectorField& field, double scale, double display)
{
    ArrowLayout a;
    const double unit = display > 0 ? 1 / display : 1;
    a.longest = longestMotion(field);
    a.length = scale > 0 ? scale : robustViewScale(field);
    const double spacing = typicalSpacing(field);
    const double least = (display > 0 && display < 1 ? minSmallSquare : minArrowSquare) * unit;
    const double needed = std::max(least, a.length + arrowClearance * unit);
    a.thinning = std::max(1, int(std::ceil(needed / spacing)));
    a.square = double(a.thinning) * spacing;
    if (a.longest > 0)
        a.scale = int(std::clamp(std::floor((a.square - arrowClearance * unit) / a.length), 1.0, double(maxArrowScale)));
    return a;
}

int arrowThinning(const VectorField& field, double scale, double display)
{
    return arrowLayout(field, scale, display).thinning;
}

int arrowScale(const VectorField& field, double scale, double display)
{
    return arrowLayout(field, scale, display).scale;
}

QImage vectorsOnFrameView(const VectorField& field, const LumaView& lumaT, int width, int height, double viewScale,
                          double display)
{
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    image.fill(formColour);
    if (image.isNull()) return image;
    const int rows = std::min(height, lumaT.height), columns = std::min(width, lumaT.width);
    for (int y = 0; y < rows; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uint8_t* luma = lumaT.row(y);
        for (int x = 0; x < columns; ++x) {
            const int grey = 40 + luma[x] * 45 / 100;
            line[x] = qRgb(grey, grey, grey);
        }
    }

    const ArrowLayout layout = arrowLayout(field, viewScale, display);
    const double unit = display > 0 ? 1 / display : 1;
    const double rampLength = layout.length;
    const double square = layout.square;
    const int scale = layout.scale;
    std::set<std::pair<int64_t, int64_t>> taken;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    field.forEachSample([&](const FieldSample& s) {
        const QPointF from = arrowStart(field, s);
        const auto square_of = std::make_pair(int64_t(std::floor(from.x() / square)), int64_t(std::floor(from.y() / square)));
        if (!taken.insert(square_of).second) return;
        double dx = field.motionX(s), dy = field.motionY(s);
        const QColor colour = QColor::fromRgb(lengthRampColour(std::hypot(dx, dy) / rampLength));
        saturateMotion(dx, dy, rampLength);
        drawArrow(painter, from, from + QPointF(dx, dy) * scale, colour, unit);
    });
    return image;
}

QImage vectorsOnFrameView(const VectorField& field, const QImage& frameT, int width, int height, double scale,
                          double display)
{
    const QImage picture = frameT.convertToFormat(QImage::Format_RGB32);
    LumaPlane luma;
    fillPictureLuma(picture, luma);
    return vectorsOnFrameView(field, luma.view(), width, height, scale, display);
}

VectorField truthField(const FlowTruth& truth, int step)
{
    VectorField field;
    field.frameWidth = truth.width;
    field.frameHeight = truth.height;
    field.subpel = 0;
    step = std::max(step, 1);
    for (int y0 = 0; y0 < truth.height; y0 += step)
        for (int x0 = 0; x0 < truth.width; x0 += step) {
            const int x = std::min(x0 + step / 2, truth.width - 1), y = std::min(y0 + step / 2, truth.height - 1);
            double u, v;
            if (!truth.at(x, y, u, v)) continue;
            FieldSample s;
            s.x = x;
            s.y = y;
            const double wholeU = std::floor(u + 0.5), wholeV = std::floor(v + 0.5);
            s.mx = int32_t(x + wholeU);
            s.my = int32_t(y + wholeV);
            s.subX = float(u - wholeU);
            s.subY = float(v - wholeV);
            s.drawn = true;
            s.cell = {x0, y0, std::min(step, truth.width - x0), std::min(step, truth.height - y0)};
            field.samples.push_back(s);
        }
    return field;
}
