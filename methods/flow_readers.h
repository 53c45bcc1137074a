// The readers of flow files, one row per format: its file extension and its
// reader. A pair's truth is read by the format its layout names; another
// method's estimate (runner: --estimate) by its file's extension, through
// the same rows, so a new kind of truth file read here is an estimate's
// format too.
#pragma once

#include "core/flow_truth.h"
#include "core/truth_files.h"

#include <span>
#include <string>

struct FlowFormatRow {
    TruthFormat format;
    const char* extension; // with its dot, lower case: ".flo"
    const char* what;      // how the docs and messages call it
    // Reads path into spare's memory; raises EFOpenError when it cannot be
    // opened and EInvalidGraphic naming it when it is no such file or not
    // width x height.
    FlowTruth (*read)(const std::string& path, int width, int height, FlowTruth spare);
};

std::span<const FlowFormatRow> flowFormats();

// The row of a format, or of the extension path ends in (any case); null
// for one no row reads.
const FlowFormatRow* flowFormatRow(TruthFormat format);
const FlowFormatRow* flowFormatOfPath(const std::string& path);

// Reads a flow file of format.
FlowTruth readFlowAs(TruthFormat format, const std::string& path, int width, int height, FlowTruth spare = {});
