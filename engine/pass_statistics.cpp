#include "engine/pass_statistics.h"

#include <cmath>
#include <cstdlib>

void addVectorLength(TRunState& s, const FieldSample& sample)
{
    const int32_t dx = sample.x - sample.mx, dy = sample.y - sample.my;
    const int32_t squared = dx * dx + dy * dy;
    s.frameDistance = float((long double)s.frameDistance + sqrtl((long double)squared));
}

void classifyVector(TRunState& s, const FieldSample& sample)
{
    if (std::abs(sample.mx - sample.x) + std::abs(sample.my - sample.y) <= 2)
        ++s.centerCount;
    else
        ++s.noncenterCount;
}

PassStatistics frameStatistics(TRunState& s)
{
    const long double samples = s.sampleCount;
    const PassStatistics p{(long double)s.searchPointCount / samples, (long double)s.frameDistance / samples};
    s.distanceTotal = float((long double)s.distanceTotal + p.distancePerFrame);
    s.frequencyTotal = float((long double)s.frequencyTotal + p.searchFrequency);
    return p;
}
