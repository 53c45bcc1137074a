// The known motion of one pair as read for its dense measures: the truth
// and its masks, or why they could not be read.
#pragma once

#include "core/dense_quality.h"
#include "core/flow_truth.h"

#include <exception>
#include <optional>
#include <string>

struct PairTruth {
    std::optional<FlowTruth> flow; // none: the pair has no truth (or it failed to read)
    TruthMasks masks;
    std::string problem; // the reader's one-line message when it failed; empty otherwise
    std::exception_ptr error; // what it raised then
};
