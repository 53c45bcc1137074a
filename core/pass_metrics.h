// The figures of one pass as --metrics writes them, one CSV row each:
// method,pass,samples,points,mean_length,psnr,psnr_zero,epe,outliers,ms, then
// the dense measures (core/dense_quality.h) where the truth is known:
// dense_epe,dense_ae,fl_all,px1,px3,px5 over every pixel compared, the same
// with _noc and _occ for the non-occluded and occluded ones (with an
// occlusion mask), density, and for backward fields the shares of the
// pixels of T covered once, more than once and never; left_out (the share
// of the prediction's pixels whose match lands outside the other frame);
// then precision and search_ms; last, bits (of the block searches' vectors).
// A pass without vectors (withoutVectors) has its samples (0), ms and
// search_ms only.
#pragma once

#include "core/dense_quality.h"
#include "core/number_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PassMetrics {
    std::string method;            // the method's key
    int32_t pass = 0;              // frame index k of the pair (k, k + 1)
    int64_t samples = 0;           // samples (or windows, or blocks) of the pass
    // The blocks that points and bits count per: the macroblocks with
    // variable block sizes (VectorField::macroblocks), 0 where every sample
    // is one (perBlock() is then the samples).
    int64_t blocks = 0;
    int64_t perBlock() const { return blocks > 0 ? blocks : samples; }
    std::optional<double> points;  // mean search points per block; none where not counted
    double meanMotion = 0;         // mean length of the motion over all samples, pixels, in double
    double psnr = 0;               // prediction PSNR, dB; +inf when the MSE is 0
    double psnrZero = 0;           // the same cells with zero motion
    std::optional<double> epe;     // mean end-point error against the truth, pixels
    std::optional<double> outliers; // share of samples with EPE > 3 px and > 5 % of |truth|, 0..1
    double ms = 0;                 // milliseconds the pass took: loading, search and measures
    std::optional<DenseQuality> dense; // where the truth is known
    // The share of the pixels the zero-motion baseline compares that the
    // prediction leaves out, their match outside the other frame, 0..1;
    // none where no pixel was compared.
    std::optional<double> leftOut;
    // Sub-pixel refinement: the last column, after every other.
    int32_t precision = 1;         // the vectors' precision: 1 whole, 2 half, 4 quarter pixels
    // The method's own search, without loading the frames and the truth or
    // measuring the field: the cost to set against its quality.
    double searchMs = 0;
    // false: the times are not the method's own (results read from files):
    // ms and search_ms have no value.
    bool timed = true;
    // The mean bits per block of the samples' vectors as an encoder codes
    // them (their difference from the H.264 predictor, blocks/block_cost.h),
    // with variable block sizes also the partitions' type codes, whatever
    // the search minimised; none where the method codes no vectors.
    std::optional<double> bits;
    // The method found no vectors for the pair (VectorField::withoutVectors):
    // the pass is counted, not measured, and left out of every run mean.
    bool withoutVectors = false;
};

// The header line and one row of --metrics (no line end): method, pass and
// samples, then the measures' columns (core/measures.h).
extern const std::string metricsHeader;
std::string metricsRow(const PassMetrics& m);
// The cells of that row, in the header's order.
std::vector<std::string> metricsCells(const PassMetrics& m);
