// The measures of a pass, one row each: the --metrics column it writes, how
// a run averages it over its passes, how people read it, and where the
// comparison table (the terminal's and the run report's) and the window's
// quality rows show it. Every one of those reads this table, so a new
// measure is its figure of a pass (a PassMetrics field that summarisePass
// fills, or a function of the dense sums) plus one row here.
#pragma once

#include "core/dense_quality.h"
#include "core/pass_metrics.h"
#include "core/run_means.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// How a run averages a measure over its passes.
enum class RunMean {
    passes,  // arithmetic mean over the passes that have a value (dB, as a sequence is reported)
    samples, // weighted by each pass's samples, over the passes that have a value
    blocks,  // weighted by each pass's blocks (PassMetrics::blocks), the same
    finest,  // the largest value (the precision: the finest fraction of a pixel)
    pixels,  // the figure of the passes' dense measures added up: every pixel alike
    derived, // a figure of the other run means
};

struct Measure {
    const char* key;         // its name, and its --metrics column where csv
    bool csv = true;
    // The pass's value (none: the pass has none); pixels: ofDense instead.
    std::optional<double> (*ofPass)(const PassMetrics&) = nullptr;
    RunMean mean = RunMean::passes;
    std::optional<double> RunMeans::*run = nullptr;               // the RunMeans field it fills, if any
    double (*ofDense)(const DenseQuality&) = nullptr;             // pixels: NaN where it means nothing
    std::optional<double> (*ofMeans)(const RunMeans&) = nullptr; // derived
    // For people: rounded to decimals after multiplying by factor (100 for
    // a share in %), with unit in captions; fraction: "1/4" pixel.
    int decimals = 0;
    double factor = 1;
    const char* unit = "";
    bool fraction = false;
    // The comparison table: its heading, its column (0 and 1 are the method
    // and its passes, 4 and 5 its counts) and width (negative: aligned left).
    const char* heading = nullptr;
    int place = -1;
    int width = 0;
    // The window's quality rows, in this table's order: the row's caption.
    const char* windowCaption = nullptr;

    // The value of a pass, or of a run's means; none where there is none.
    // (A run's means of a measure without a RunMeans field are kept in the
    // table's order: there, only a row of measures() finds its own.)
    std::optional<double> of(const PassMetrics& pass) const;
    std::optional<double> of(const RunMeans& run) const;
    // Rounded for people: "31.42", "-" for no value; caption: "31.42 dB".
    std::string text(const std::optional<double>& value) const;
    std::string caption(const std::optional<double>& value) const;
};

namespace measure_figures {

constexpr double none = std::numeric_limits<double>::quiet_NaN();

// A dense figure of one region; the occluded and non-occluded parts only
// with an occlusion mask.
template <DenseRegion region, double (*figure)(const DenseSums&)>
double ofRegion(const DenseQuality& d)
{
    return region == DenseRegion::all || d.occlusionMask ? figure(d[region]) : none;
}
inline double meanEpe(const DenseSums& s) { return s.meanEpe(); }
inline double meanAngle(const DenseSums& s) { return s.meanAngle(); }
template <int64_t DenseSums::*count>
double share(const DenseSums& s)
{
    return s.share(count);
}
// Coverage means something for backward fields only.
template <int64_t DenseQuality::*count>
double covered(const DenseQuality& d)
{
    return d.backward ? d.coveredShare(count) : none;
}

using P = const PassMetrics&;
using R = const RunMeans&;
using D = const DenseQuality&;
using S = DenseSums;
constexpr DenseRegion all = DenseRegion::all, noc = DenseRegion::nonOccluded, occ = DenseRegion::occluded;

// A row of a dense measure: a figure of the dense sums, every pixel alike.
constexpr Measure dense(const char* key, double (*ofDense)(D), int decimals, double factor = 1, const char* unit = "",
                        const char* windowCaption = nullptr)
{
    return {.key = key, .mean = RunMean::pixels, .ofDense = ofDense, .decimals = decimals, .factor = factor,
            .unit = unit, .windowCaption = windowCaption};
}

// The table, in the order of the --metrics columns (after method, pass and
// samples).
inline constexpr Measure table[] = {
    {.key = "points", .ofPass = [](P m) { return m.points; }, .mean = RunMean::blocks, .run = &RunMeans::points,
     .decimals = 1, .heading = "search points/sample", .place = 2, .width = 21},
    // The mean length of the motion over all samples, in double (the
    // statistic "Distance per frame" is another: drawn vectors, in float).
    {.key = "mean_length", .ofPass = [](P m) { return std::optional(m.meanMotion); }, .mean = RunMean::samples,
     .run = &RunMeans::meanMotion, .decimals = 3, .unit = " px", .heading = "vector length px", .place = 3,
     .width = 18},
    {.key = "psnr", .ofPass = [](P m) { return std::optional(m.psnr); }, .run = &RunMeans::psnr, .decimals = 2,
     .unit = " dB", .heading = "PSNR", .place = 6, .width = 10, .windowCaption = " Prediction PSNR "},
    {.key = "psnr_zero", .ofPass = [](P m) { return std::optional(m.psnrZero); }, .run = &RunMeans::psnrZero,
     .decimals = 2, .unit = " dB", .heading = "zero PSNR", .place = 7, .width = 10,
     .windowCaption = " Zero-motion PSNR "},
    // What the motion gains over none; the run's is the difference of the means.
    {.key = "gain", .csv = false, .ofPass = [](P m) { return std::optional(m.psnr - m.psnrZero); },
     .mean = RunMean::derived, .run = &RunMeans::gain,
     .ofMeans = [](R r) { return r.psnr && r.psnrZero ? std::optional(*r.psnr - *r.psnrZero) : std::nullopt; },
     .decimals = 2, .unit = " dB", .heading = "gain", .place = 8, .width = 10, .windowCaption = " Gain "},
    {.key = "epe", .ofPass = [](P m) { return m.epe; }, .run = &RunMeans::epe, .decimals = 3, .unit = " px",
     .heading = "EPE", .place = 9, .width = 10, .windowCaption = " End-point error "},
    {.key = "outliers", .ofPass = [](P m) { return m.outliers; }, .run = &RunMeans::outliers, .decimals = 1,
     .factor = 100, .unit = " %", .heading = "outliers", .place = 10, .width = 9, .windowCaption = " Outliers "},
    {.key = "ms", .ofPass = [](P m) { return m.timed ? std::optional(m.ms) : std::nullopt; }, .run = &RunMeans::ms, .decimals = 2,
     .unit = " ms", .heading = "ms/pass", .place = 13, .width = 9},
    dense("dense_epe", ofRegion<all, meanEpe>, 3, 1, " px", " Dense EPE "),
    dense("dense_ae", ofRegion<all, meanAngle>, 2, 1, " degrees"),
    dense("fl_all", ofRegion<all, share<&S::fl>>, 1, 100, " %", " Fl-all "),
    dense("px1", ofRegion<all, share<&S::px1>>, 1, 100, " %"),
    dense("px3", ofRegion<all, share<&S::px3>>, 1, 100, " %"),
    dense("px5", ofRegion<all, share<&S::px5>>, 1, 100, " %"),
    dense("dense_epe_noc", ofRegion<noc, meanEpe>, 3, 1, " px"),
    dense("dense_ae_noc", ofRegion<noc, meanAngle>, 2, 1, " degrees"),
    dense("fl_noc", ofRegion<noc, share<&S::fl>>, 1, 100, " %"),
    dense("px1_noc", ofRegion<noc, share<&S::px1>>, 1, 100, " %"),
    dense("px3_noc", ofRegion<noc, share<&S::px3>>, 1, 100, " %"),
    dense("px5_noc", ofRegion<noc, share<&S::px5>>, 1, 100, " %"),
    dense("dense_epe_occ", ofRegion<occ, meanEpe>, 3, 1, " px"),
    dense("dense_ae_occ", ofRegion<occ, meanAngle>, 2, 1, " degrees"),
    dense("fl_occ", ofRegion<occ, share<&S::fl>>, 1, 100, " %"),
    dense("px1_occ", ofRegion<occ, share<&S::px1>>, 1, 100, " %"),
    dense("px3_occ", ofRegion<occ, share<&S::px3>>, 1, 100, " %"),
    dense("px5_occ", ofRegion<occ, share<&S::px5>>, 1, 100, " %"),
    dense("density", [](D d) { return d.density(); }, 1, 100, " %"),
    dense("covered_once", covered<&DenseQuality::coveredOnce>, 1, 100, " %"),
    dense("covered_more", covered<&DenseQuality::coveredMore>, 1, 100, " %"),
    dense("covered_never", covered<&DenseQuality::coveredNever>, 1, 100, " %"),
    // The prediction's pixels left out, their match outside the other frame
    // (a dense flow's bilinear match, a cell's displaced twin).
    {.key = "left_out", .ofPass = [](P m) { return m.leftOut; }, .decimals = 2, .factor = 100, .unit = " %"},
    {.key = "precision", .ofPass = [](P m) { return std::optional(double(m.precision)); }, .mean = RunMean::finest,
     .run = &RunMeans::precision, .fraction = true, .heading = "precision", .place = 11, .width = 10},
    {.key = "search_ms", .ofPass = [](P m) { return m.timed ? std::optional(m.searchMs) : std::nullopt; }, .run = &RunMeans::searchMs,
     .decimals = 2, .unit = " ms", .heading = "search ms", .place = 12, .width = 10},
    // The rate of the vectors: the last --metrics column, beside the search
    // points in the comparison table (the sort there keeps the table's order).
    {.key = "bits", .ofPass = [](P m) { return m.bits; }, .mean = RunMean::blocks, .run = &RunMeans::bits, .decimals = 2,
     .heading = "bits/block", .place = 2, .width = 10},
};

} // namespace measure_figures

inline std::span<const Measure> measures() { return measure_figures::table; }
// The row of key; raises std::out_of_range for a key no row has.
const Measure& measureNamed(std::string_view key);

// A figure of a table, as its heading names it, rounded as its measure
// says (or to decimals, where given).
struct StatedFigure {
    std::string heading;
    const Measure* measure;
    int decimals = -1;
};
// How a table's figures are rounded and in what unit, for its heading:
// "EPE and sampled EPE in px to 3 decimals; AE in degrees to 2 decimals;
// ...", figures of one unit and rounding together, in the order they first
// come.
std::string figuresStatement(std::span<const StatedFigure> figures);

// The window's quality rows: the measures with a window caption.
constexpr int windowMeasures =
    int(std::ranges::count_if(measure_figures::table, [](const Measure& m) { return m.windowCaption != nullptr; }));
