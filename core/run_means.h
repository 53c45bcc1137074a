// A run's figures over its passes, computed once from the passes' --metrics
// rows: the terminal's table and summary lines, the report's table and its
// charts and the window's run means all show these numbers. How each is
// averaged is its row's (core/measures.h):
//   points     = sum(points_k * blocks_k) / sum(blocks_k) over the passes
//                that count points (blocks: PassMetrics::perBlock(), the
//                samples, or the macroblocks with partitions); none when no
//                pass counts them; bits the same over the passes that code
//                vectors;
//   meanMotion = sum(length_k * samples_k) / sum(samples_k);
//   psnr, psnrZero = arithmetic means of the passes' dB (inf when any pass
//                predicted perfectly); gain = psnr - psnrZero;
//   epe, outliers = arithmetic means over the passes with known motion;
//   ms         = the mean time of a pass; searchMs that of its search alone;
//   precision  = the finest precision of the passes' vectors (1, 2 or 4:
//                whole, half or quarter pixels; a run keeps one);
//   dense      = the dense measures of the passes with truth, added up.
#pragma once

#include "core/dense_quality.h"
#include "core/pass_metrics.h"

#include <optional>
#include <string>
#include <vector>

struct RunMeans {
    int passes = 0;
    // Of those, the passes without vectors (PassMetrics::withoutVectors),
    // which no mean below takes in.
    int passesWithoutVectors = 0;
    std::optional<double> points;
    std::optional<double> bits; // per block, of the block searches' vectors
    std::optional<double> meanMotion;
    std::optional<double> psnr, psnrZero, gain;
    std::optional<double> epe, outliers; // outliers as a share, 0..1
    std::optional<double> ms, searchMs;
    std::optional<double> precision; // none without passes: whole pixels
    std::optional<DenseQuality> dense;
    // Every measure's run mean, in the order of the measures' table (the
    // fields above are those of the measures that name one).
    std::vector<std::optional<double>> byMeasure;

    int finestPrecision() const { return precision ? int(*precision) : 1; }
};

// The sums the run means are made of, pass by pass: a run keeps them as its
// passes come, a table folds its passes into them. The one definition of
// every run mean.
class RunMeanSums {
public:
    RunMeanSums();
    void add(const PassMetrics& pass);
    RunMeans means() const;

private:
    struct Sum {
        double total = 0, weight = 0;
        int count = 0;
    };
    int passes_ = 0, passesWithoutVectors_ = 0;
    std::vector<Sum> sums_; // one per measure
    std::optional<DenseQuality> dense_;
};

RunMeans runMeans(const std::vector<PassMetrics>& passes);
