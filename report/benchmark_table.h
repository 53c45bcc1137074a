// The figures of a data set as the optical-flow benchmarks tabulate them:
// per sequence and method, and per method over all sequences.
//
// Means over passes and sequences: the dense measures add up pixel by pixel
// (a mean weighted by pixel over the data set, as KITTI's devkit does); the
// others are the run means of all the passes together (core/run_means.h):
// PSNR the mean of the passes' dB, the sampled EPE the mean of the passes'
// means, search points weighted by each pass's samples, ms per pair the time
// of all passes over their number (and of their searches alone).
#pragma once

#include "core/dense_quality.h"
#include "core/method_family.h"
#include "core/pass_metrics.h"

#include <optional>
#include <string>
#include <vector>

struct BenchmarkFigures {
    std::vector<PassMetrics> passes; // every pass the row stands for
    std::optional<DenseQuality> dense; // their dense sums, pixel by pixel

    void add(const PassMetrics& pass);
    void add(const BenchmarkFigures& other);
    int pairs() const { return int(passes.size()); }
    // The run means of the passes (core/run_means.h), NaN where there is none.
    double psnr() const;
    double msPerPair() const;
    double searchMsPerPair() const; // the methods' searches alone
    double points() const;     // where the passes count them
    double sampledEpe() const; // where the truth is known
};

// How the dense measures of a row of several pairs are averaged: every
// valid pixel of all its pairs pooled (KITTI 2015's devkit), or the mean
// over its pairs of each pair's mean (KITTI 2012's devkit and the common
// deep-learning evaluation tools).
enum class DenseAverage { pixels, images };

struct BenchmarkRow {
    std::string sequence; // "mean" for the rows over all sequences
    std::string key;
    std::string caption;
    BenchmarkFigures figures;
    DenseAverage average = DenseAverage::pixels;
    // How the block searches matched ("forward (T matched in T + 1)"), which
    // the notes state; none: not stated.
    std::string blockDirection;
    MethodFamily family = MethodFamily::block; // the tables group by it, the charts mark by it
    // The pairs the method was run over, where some of them are left out of
    // its figures (an imported method's pairs without an estimate); -1: as
    // many as it has figures of.
    int pairsRun = -1;
};

// "weighted by pixel" or "averaged over images": how the notes say it.
const char* denseAverageText(DenseAverage average);

// One row per method over all rows, grouped by family (core/method_family.h),
// within a family in the order the methods first come.
std::vector<BenchmarkRow> benchmarkMeans(const std::vector<BenchmarkRow>& rows);

struct MethodStyle;
// The colour and marker of each row of the means, as every chart of the
// report draws the method (report/method_style.h).
std::vector<MethodStyle> benchmarkStyles(const std::vector<BenchmarkRow>& means);

// Some row has an occlusion mask: the tables then have noc/occ columns.
bool benchmarkHasMasks(const std::vector<BenchmarkRow>& rows);

// The table's header and cells as the runner prints them and the report
// shows them ("-" where there is no figure); masks: with the noc/occ columns.
std::vector<std::string> benchmarkHeader(bool masks = false);
std::vector<std::string> benchmarkCells(const BenchmarkRow& row, bool masks = false);
// The column widths of the terminal's table (negative: aligned left).
std::vector<int> benchmarkWidths(bool masks = false);

// The lines the table's heading gives: the direction of the flow, how the
// means are made (--average) and how each figure is rounded, in what unit.
std::vector<std::string> benchmarkHeading(const std::vector<BenchmarkRow>& rows);

struct Measure;
// A measure's figure of a row as its cell gives it (averaged as the row says).
std::optional<double> benchmarkMean(const BenchmarkRow& row, const Measure& measure);

// The report's part: the table of means, dense EPE against time per pair,
// then between (the data set's charts) and the table per sequence; empty
// without rows.
std::string benchmarkSection(const std::vector<BenchmarkRow>& rows, const std::string& between = {});
