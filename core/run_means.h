// A run's figures over its passes, computed once from the passes' --metrics
// rows: the terminal's table and summary lines, the report's table and its
// charts all show these numbers.
//   points     = sum(points_k * samples_k) / sum(samples_k) over the passes
//                that count points; none when no pass counts them;
//   meanLength = the same weighted mean of the passes' mean motion length;
//   psnr, psnrZero = arithmetic means of the passes' dB (inf when any pass
//                predicted perfectly); gain = psnr - psnrZero;
//   epe, outliers = arithmetic means over the passes with known motion;
//   ms         = the mean time of a pass; searchMs that of its search alone;
//   precision  = the finest precision of the passes' vectors (1, 2 or 4:
//                whole, half or quarter pixels; a run keeps one).
#pragma once

#include "core/pass_metrics.h"

#include <optional>
#include <string>
#include <vector>

struct RunMeans {
    int passes = 0;
    std::optional<double> points;
    std::optional<double> meanLength;
    std::optional<double> psnr, psnrZero, gain;
    std::optional<double> epe, outliers; // outliers as a share, 0..1
    std::optional<double> ms, searchMs;
    int precision = 1;
};

// The sums the run means are made of, pass by pass: a run keeps them as its
// passes come, a table folds its passes into them. The one definition of
// every run mean.
class RunMeanSums {
public:
    void add(const PassMetrics& pass);
    RunMeans means() const;

private:
    int passes_ = 0, truthPasses_ = 0, precision_ = 1;
    double points_ = 0, pointSamples_ = 0, length_ = 0, samples_ = 0, psnr_ = 0, psnrZero_ = 0, epe_ = 0,
           outliers_ = 0, ms_ = 0, searchMs_ = 0;
};

RunMeans runMeans(const std::vector<PassMetrics>& passes);
