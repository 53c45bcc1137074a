// The report of a run: DIR/index.html, one self-contained page (inline CSS
// and SVG, no script, nothing fetched) with what was run, the comparison
// table, charts of the passes' figures and the first pass's pictures.
//
// The charts plot the figures of --metrics as they are; the page also lists
// every pass's row exactly as --metrics writes it (metricsRow), and each
// chart marker carries its values as data-x / data-y (formatMetric).
// Derived figures of the cost-against-quality chart, per method:
//   mean search points = sum(points_k * samples_k) / sum(samples_k) over the
//     passes that count points (a method that counts none is left out);
//   mean PSNR = the arithmetic mean of the passes' PSNR in dB (inf when any
//     pass predicted perfectly).
#pragma once

#include "core/pass_metrics.h"
#include "report/benchmark_table.h"

#include <string>
#include <vector>

// Files beside index.html (names relative to its folder); empty when absent.
struct ReportPictures {
    std::string vectorPanel;
    std::string predictionError;
    std::string flowColours;
};

struct ReportMethod {
    std::string key;     // e.g. "ntss"
    std::string caption; // as the window's menu names it
    std::vector<PassMetrics> passes;
    ReportPictures firstPass;
};

struct ReportInput {
    std::string input;   // the folder or video
    std::string count;   // the count of frame pairs as given
    std::string options; // the command line or option text
    std::string date;    // when it was run, e.g. "2026-12-16 01:20 UTC"
    std::string version; // the program's version
    std::vector<std::string> tableHeader;            // the comparison table,
    std::vector<std::vector<std::string>> tableRows; // as on standard output
    std::vector<ReportMethod> methods;
    // Several sequences: a row per sequence and method (the comparison table
    // is then left out for the benchmark's tables).
    std::vector<BenchmarkRow> benchmark;
};

// Creates dir if needed and writes dir/index.html. Raises EFOpenError naming
// the file when it cannot be written.
void writeReport(const std::string& dir, const ReportInput& input);

// The page itself (what writeReport writes).
std::string reportHtml(const ReportInput& input);

// The derived figures of one method; hasPoints false when no pass counts them.
struct MethodMeans {
    bool hasPoints = false;
    double points = 0;
    double psnr = 0;
};
MethodMeans methodMeans(const std::vector<PassMetrics>& passes);
