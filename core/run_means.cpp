#include "core/run_means.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void RunMeanSums::add(const PassMetrics& p)
{
    const double n = double(p.samples);
    ++passes_;
    if (p.points) {
        points_ += *p.points * n;
        pointSamples_ += n;
    }
    length_ += p.meanLength * n;
    samples_ += n;
    psnr_ += p.psnr;
    psnrZero_ += p.psnrZero;
    if (p.epe) {
        ++truthPasses_;
        epe_ += *p.epe;
        outliers_ += p.outliers.value_or(0);
    }
    ms_ += p.ms;
    searchMs_ += p.searchMs;
    precision_ = std::max(precision_, int(p.precision));
}

RunMeans RunMeanSums::means() const
{
    RunMeans r;
    r.passes = passes_;
    if (passes_ == 0) return r;
    const double count = double(passes_);
    if (pointSamples_ > 0) r.points = points_ / pointSamples_;
    if (samples_ > 0) r.meanLength = length_ / samples_;
    r.psnr = psnr_ / count;
    r.psnrZero = psnrZero_ / count;
    r.gain = *r.psnr - *r.psnrZero;
    if (truthPasses_ > 0) {
        r.epe = epe_ / truthPasses_;
        r.outliers = outliers_ / truthPasses_;
    }
    r.ms = ms_ / count;
    r.searchMs = searchMs_ / count;
    r.precision = precision_;
    return r;
}

RunMeans runMeans(const std::vector<PassMetrics>& passes)
{
    RunMeanSums sums;
    for (const PassMetrics& p : passes) sums.add(p);
    return sums.means();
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
