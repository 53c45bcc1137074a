#include "engine/pass_statistics.h"

#include <cmath>
#include <cstdlib>

// A refined vector in quarter pixels: the length is the root of its square
// over 16, exact for whole vectors too (so they keep their labels).
void addDrawnDistance(RunTotals& s, const FieldSample& sample)
{
    if (sample.fracX || sample.fracY) {
        const int64_t qx = 4 * int64_t(sample.x - sample.mx) - sample.fracX;
        const int64_t qy = 4 * int64_t(sample.y - sample.my) - sample.fracY;
        s.frameDistance = float((long double)s.frameDistance + sqrtl((long double)(qx * qx + qy * qy)) / 4);
        return;
    }
    const int32_t dx = sample.x - sample.mx, dy = sample.y - sample.my;
    const int32_t squared = dx * dx + dy * dy;
    s.frameDistance = float((long double)s.frameDistance + sqrtl((long double)squared));
}

void classifyVector(RunTotals& s, const FieldSample& sample)
{
    // City-block length at most 2, in quarter pixels for refined vectors.
    if (std::abs(4 * (sample.mx - sample.x) + sample.fracX) + std::abs(4 * (sample.my - sample.y) + sample.fracY) <= 8)
        ++s.centerCount;
    else
        ++s.noncenterCount;
}

PassStatistics frameStatistics(RunTotals& s)
{
    const long double samples = s.sampleCount;
    const PassStatistics p{(long double)s.searchPointCount / samples, (long double)s.frameDistance / samples};
    s.distanceTotal = float((long double)s.distanceTotal + p.distancePerFrame);
    s.frequencyTotal = float((long double)s.frequencyTotal + p.searchFrequency);
    return p;
}
