// A colour scale as data: stops at positions 0..1, each an RGB colour, and
// the colour of any position between them by linear interpolation of each
// channel, rounded to the nearest level.
#pragma once

#include <QColor>

#include <algorithm>
#include <cmath>
#include <span>

struct RampStop {
    double at;
    int r, g, b;
};

// The colour at t (clamped to 0..1; not a number: the top) on stops in
// increasing order, the first at 0 and the last at 1.
inline QRgb rampColour(std::span<const RampStop> stops, double t)
{
    t = std::clamp(std::isfinite(t) ? t : 1.0, 0.0, 1.0);
    size_t i = 1;
    while (i + 1 < stops.size() && t > stops[i].at) ++i;
    const RampStop& a = stops[i - 1];
    const RampStop& b = stops[i];
    const double f = (t - a.at) / (b.at - a.at);
    auto mix = [f](int x, int y) { return int(std::lround(x + (y - x) * f)); };
    return qRgb(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b));
}
