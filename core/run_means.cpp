#include "core/run_means.h"

#include <algorithm>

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
