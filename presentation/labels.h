// The captions a run sets on the form's labels: the frame captions, the
// statistics, their run averages and counts, and the quality of the last
// pass and of the run. A caption the run has not set is unset: the form goes
// on showing what an earlier run left there. The window copies the set ones
// into its labels; the runner's --labels writes the first eight.
#pragma once

#include "core/measures.h"

#include <array>
#include <optional>
#include <string>

enum class LabelId {
    label5,  // frame T's caption (or, for alternating loads, frame k + 1's)
    label6,  // frame T + 1's caption
    label9,  // "Search frequency" of the last pass
    label12, // "Average Distance"
    label14, // "Average Search  Frequency"
    label15, // "Distance per frame" of the last pass
    label17, // center
    label18, // noncenter
    // The quality labels: last pass and run mean of each measure the window
    // shows (core/measures.h: prediction PSNR, zero-motion PSNR, gain,
    // end-point error (sampled), outliers, and the dense end-point error and
    // Fl-all over every pixel with truth).
    qualityLast0,
    qualityMean0 = qualityLast0 + windowMeasures,
    count = qualityMean0 + windowMeasures,
};
constexpr int statisticLabels = int(LabelId::qualityLast0);
constexpr int qualityRows = windowMeasures;

// The form's names of the statistic labels, in LabelId order.
extern const char* const statisticLabelNames[statisticLabels];

class LabelModel {
public:
    void set(LabelId id, std::string caption) { captions_[size_t(id)] = std::move(caption); }
    const std::optional<std::string>& caption(LabelId id) const { return captions_[size_t(id)]; }
    // This model's caption, or the one a form showing `before` shows.
    std::string shown(LabelId id, const LabelModel& before) const;
    // The captions of `later` laid over these (what a form shows after both).
    void overlay(const LabelModel& later);

private:
    std::array<std::optional<std::string>, size_t(LabelId::count)> captions_;
};

inline LabelId qualityLast(int row) { return LabelId(int(LabelId::qualityLast0) + row); }
inline LabelId qualityMean(int row) { return LabelId(int(LabelId::qualityMean0) + row); }

// The captions the form starts with.
LabelModel startupLabels();

// " T (n) Image ", the caption of the control that shows frame n.
std::string frameCaption(int n);
