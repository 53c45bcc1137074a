// The figures of a data set as the optical-flow benchmarks tabulate them:
// per sequence and method, and per method over all sequences.
//
// Means over passes and sequences: prediction PSNR is the mean of the
// passes' PSNR in dB; the dense measures add up pixel by pixel (a mean
// weighted by pixel over the data set, as KITTI's devkit does); the sampled
// EPE is the mean of the passes' means; search points are weighted by each
// pass's samples; ms per pair is the time of all passes over their number.
#pragma once

#include "core/dense_quality.h"
#include "core/pass_metrics.h"

#include <optional>
#include <string>
#include <vector>

struct BenchmarkFigures {
    int pairs = 0;
    double psnrSum = 0;
    double ms = 0;
    double pointsWeighted = 0;
    int64_t pointSamples = 0;
    int truthPairs = 0;
    double sampledEpeSum = 0;
    std::optional<DenseQuality> dense;

    void add(const PassMetrics& pass);
    void add(const BenchmarkFigures& other);
    double psnr() const;       // NaN without pairs
    double msPerPair() const;  // NaN without pairs
    double points() const;     // NaN where no pass counts them
    double sampledEpe() const; // NaN without truth
};

struct BenchmarkRow {
    std::string sequence; // "mean" for the rows over all sequences
    std::string key;
    std::string caption;
    BenchmarkFigures figures;
};

// One row per method over all rows, in the order the methods first come.
std::vector<BenchmarkRow> benchmarkMeans(const std::vector<BenchmarkRow>& rows);

// The table's header and cells as the runner prints them and the report
// shows them ("-" where there is no figure).
const std::vector<std::string>& benchmarkHeader();
std::vector<std::string> benchmarkCells(const BenchmarkRow& row);

// The report's part: the table of means, dense EPE against time per pair and
// the table per sequence; empty without rows.
std::string benchmarkSection(const std::vector<BenchmarkRow>& rows);
