#include "core/run_means.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

RunMeans runMeans(const std::vector<PassMetrics>& passes)
{
    RunMeans r;
    r.passes = int(passes.size());
    if (passes.empty()) return r;
    double points = 0, pointSamples = 0, length = 0, samples = 0, psnr = 0, psnrZero = 0, epe = 0, outliers = 0,
           ms = 0, searchMs = 0;
    int truthPasses = 0;
    for (const PassMetrics& p : passes) {
        const double n = double(p.samples);
        if (p.points) {
            points += *p.points * n;
            pointSamples += n;
        }
        length += p.meanLength * n;
        samples += n;
        psnr += p.psnr;
        psnrZero += p.psnrZero;
        if (p.epe) {
            ++truthPasses;
            epe += *p.epe;
            outliers += p.outliers.value_or(0);
        }
        ms += p.ms;
        searchMs += p.searchMs;
        r.precision = std::max(r.precision, int(p.precision));
    }
    const double count = double(passes.size());
    if (pointSamples > 0) r.points = points / pointSamples;
    if (samples > 0) r.meanLength = length / samples;
    r.psnr = psnr / count;
    r.psnrZero = psnrZero / count;
    r.gain = *r.psnr - *r.psnrZero;
    if (truthPasses > 0) {
        r.epe = epe / truthPasses;
        r.outliers = outliers / truthPasses;
    }
    r.ms = ms / count;
    r.searchMs = searchMs / count;
    return r;
}

namespace {
std::string rounded(const char* format, const std::optional<double>& value, double factor = 1)
{
    if (!value || std::isnan(*value)) return "-";
    if (std::isinf(*value)) return *value > 0 ? "inf" : "-inf";
    char buf[64];
    std::snprintf(buf, sizeof buf, format, *value * factor);
    return buf;
}
} // namespace

std::string roundedPoints(const std::optional<double>& points) { return rounded("%.1f", points); }
std::string roundedDecibels(const std::optional<double>& db) { return rounded("%.2f", db); }
std::string roundedPixels(const std::optional<double>& px) { return rounded("%.3f", px); }
std::string roundedPercent(const std::optional<double>& share) { return rounded("%.1f", share, 100.0); }
std::string roundedMilliseconds(const std::optional<double>& ms) { return rounded("%.2f", ms); }

std::string precisionText(int precision) { return precision > 1 ? "1/" + std::to_string(precision) : "1"; }
