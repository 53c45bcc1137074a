#include "demo/subpixel_sequence.h"

#include "demo/demo_sequence.h"

#include <cmath>
#include <cstdio>

namespace {

// One wave: amplitude, period in pixels and direction (an angle in degrees).
struct Wave {
    double amplitude, period, angle;
};

// Periods of 12 pixels and more: far below the half-sample filter's cut-off,
// so its interpolation of a shifted copy is within a level of the copy.
// clang-format off
constexpr Wave backgroundWaves[3][3] = {
    {{50, 17, 10}, {35, 10, 75}, {25, 23, 140}},  // red
    {{45, 13, 35}, {30, 22, 100}, {30, 9, 160}}, // green
    {{40, 14, 60}, {35, 28, 5},   {25, 11, 120}}, // blue
};
constexpr Wave boxWaves[3][3] = {
    {{55, 15, 45}, {35, 21, 130}, {20, 12, 0}},
    {{40, 27, 80}, {40, 13, 20},  {25, 18, 170}},
    {{50, 16, 110}, {30, 25, 55}, {25, 12, 95}},
};
// clang-format on

int channel(const Wave (&waves)[3], double u, double v)
{
    const double pi = 3.14159265358979323846;
    double value = 128;
    for (const Wave& w : waves) {
        const double a = w.angle * pi / 180;
        value += w.amplitude * std::sin(2 * pi * (u * std::cos(a) + v * std::sin(a)) / w.period + w.angle);
    }
    return std::clamp(int(std::lround(value)), 0, 255);
}

QRgb colour(const Wave (&waves)[3][3], double u, double v)
{
    return qRgb(channel(waves[0], u, v), channel(waves[1], u, v), channel(waves[2], u, v));
}

struct Box {
    double left, top;
    int width, height;
    bool contains(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
};
Box boxAt(int n, const SubpixelMotion& m) { return {m.boxLeft + m.boxX * n, m.boxTop + m.boxY * n, m.boxWidth, m.boxHeight}; }

std::string number(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

} // namespace

QImage subpixelFrame(int n, const SubpixelMotion& m)
{
    QImage image(352, 288, QImage::Format_RGB32);
    const Box box = boxAt(n, m);
    const double bgX = m.backgroundX * n, bgY = m.backgroundY * n;
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = box.contains(x, y) ? colour(boxWaves, x - box.left, y - box.top)
                                         : colour(backgroundWaves, x - bgX, y - bgY);
    }
    return image;
}

FlowTruth subpixelTruth(int n, const SubpixelMotion& m)
{
    FlowTruth t;
    t.width = 352;
    t.height = 288;
    t.uv.resize(2 * size_t(t.width) * size_t(t.height));
    const Box box = boxAt(n, m);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            const bool inBox = box.contains(x, y);
            float* uv = &t.uv[2 * (size_t(y) * size_t(t.width) + size_t(x))];
            uv[0] = float(inBox ? m.boxX : m.backgroundX);
            uv[1] = float(inBox ? m.boxY : m.backgroundY);
        }
    return t;
}

std::string subpixelMotionText(const SubpixelMotion& m)
{
    auto vec = [](double x, double y) { return "(" + number(x) + ", " + number(y) + ")"; };
    return "Background moves by " + vec(m.backgroundX, m.backgroundY) +
           " pixels per frame (x right, y down); a " + std::to_string(m.boxWidth) + " x " +
           std::to_string(m.boxHeight) + " box, at " + vec(m.boxLeft, m.boxTop) + " in frame 0, moves by " +
           vec(m.boxX, m.boxY) + " per frame. Smooth waves: try --subpel 4.";
}

bool writeSubpixelSequence(const std::string& folder, int frames, const SubpixelMotion& motion)
{
    return writeFrameSequence(
        folder, frames, [&](int n) { return subpixelFrame(n, motion); },
        [&](int n) { return subpixelTruth(n, motion); });
}
