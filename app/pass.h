// One pass of a method in the window: its frames loaded and captioned, the
// search, the panel drawn from the field, the statistics it keeps and the
// quality of its vectors.
#pragma once

#include "core/flow_truth.h"
#include "core/method_registry.h"
#include "core/pass_metrics.h"
#include "core/picture_luma.h"
#include "core/quality.h"

#include <optional>
#include <utility>
#include <vector>

// The pass over (frameIndex, frameIndex + 1); advances frameIndex. Raises
// the error of a frame or truth file that cannot be read, before anything of
// the pass is shown.
void runPass(const MethodRow& method);

// A new run: the quality labels' run means start again.
void startPassRecords();

// The quality of the last pass (what the quality labels show).
const PassQuality& lastPassQuality();

// The luma of the last pass's frames, as its quality was measured on.
const LumaPair& passLuma();

// The luma a method's quality is measured on: the 352 x 288 view for the
// pixel methods, the frames' own size for the block methods.
LumaPair::Size lumaSizeFor(const MethodRow& method);

// Whether passField, passLuma and the pass's truth hold a pass that ran to
// its end (false before the first pass and after a pass that failed).
bool lastPassComplete();
// The known motion (u, v) for sample s of passField, taken where the quality
// measures take it (core/quality.h): at p for forward fields, at the centre of
// the matched cell in T for backward ones; none without truth or where it is
// unknown.
std::optional<std::pair<double, double>> lastPassTruthAt(const FieldSample& s);

// The run's means over its passes so far: PSNR in dB averaged over the passes
// (as the literature reports a sequence), mean EPE and outlier share over the
// passes with known motion; NaN where there is none.
struct QualityMeans {
    double psnr, psnrZero, epe, outliers;
};
QualityMeans runQualityMeans();
