// The runner's command line.
#pragma once

#include "blocks/block_search.h"
#include "blocks/lambda.h"
#include "core/frame_source.h"
#include "runner/estimates.h"
#include "methods/method_pass.h"
#include "video/video_options.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct RunnerOptions {
    std::vector<std::string> methods; // keys of the method registry, in run order
    bool all = false;                 // more than one method: file names get the method's key
    std::optional<std::string> count; // the text for Edit1, as given
    std::string vectors;              // "" none, "-" standard output
    // --vectors-grid: a dense flow's samples --vectors writes, those at
    // (N/2 + i N, N/2 + j N); 1 every pixel.
    int vectorsGrid = 8;
    std::string metrics;
    std::string labels;
    std::string panelDir;
    std::string reportDir;
    bool quiet = false;   // only each method's summary line
    bool verbose = false; // pass and summary lines with the labels' own texts
    int block = 16; // macroblock side of the block methods
    int range = 7;  // their search range
    TiePolicy ties = TiePolicy::firstVisited; // how they choose among equal costs
    int subpel = 1; // their vectors' precision: 1, 2 (half) or 4 (quarter pixels)
    CostKind cost = CostKind::sad; // what they minimise (blocks/block_cost.h)
    int qp = defaultQp;            // the quantiser that sets their lambda
    std::optional<double> lambda;  // --lambda: lambda_motion itself
    int partitions = 16;           // the smallest partition of a macroblock: 16, 8 or 4
    int jobs = 0;   // methods run side by side; 0: one per core
    int reportPass = -1; // the pass the report pictures; -1: the one with the most motion
    // Whose pictures a data set's report shows: "" the first sequence's,
    // "all", or a sequence's name.
    std::string reportPictures;
    std::string input;  // a frame folder or a video file (the first of inputs)
    std::vector<std::string> inputs; // every INPUT, in the order given
    std::string dataset;             // --dataset DIR: its sequences are inputs too
    std::string floDir;              // --flo DIR
    bool forward = false;            // --direction forward: block searches match T in T + 1
    bool directionGiven = false;     // --direction given: a data set runs forward without it
    bool averageImages = false;      // --average images: dense means over images, not pixels
    int split = 0;                   // --split: 0 every pair, 1 training, 2 validation
    // With several sequences: the one this run is over, which every output
    // file's name carries; empty with one input.
    std::string sequence;
    VideoOptions video; // --size, --pix-fmt, --scale
    // --estimate NAME=DIR, in the order given (their names end methods),
    // and the rows of those imported methods.
    std::vector<Estimate> estimates;
    std::shared_ptr<const ImportedMethods> imported;
    // A benchmark layout's sequence: where the estimates of each pair lie
    // (sources/dataset_layouts.h); empty for any other input.
    std::vector<std::vector<std::string>> estimateNames;
    HornSchunckParams hornSchunck; // --hs-alpha, --hs-iterations
};

// The row of a method key of options.methods: the registry's, or an
// imported method's.
const MethodRow* methodRow(const RunnerOptions& options, std::string_view key);
// What a store of frames for options.methods decodes: the pictures when
// any of them reads them (the pixel methods), else the luma alone.
FrameNeeds frameNeeds(const RunnerOptions& options);

// The usage text; its method lines come from the registry.
const std::string& runnerUsage();

// Parses argv; on a usage error returns nothing and sets error (empty for
// --help).
std::optional<RunnerOptions> parseRunnerOptions(int argc, char** argv, std::string& error);

// What the block searches minimise: --cost with --lambda, or lambda_motion of --qp.
BlockCost blockCost(const RunnerOptions& o);

// Several sequences: every file name carries the sequence and the method.
inline bool manySequences(const RunnerOptions& o) { return !o.dataset.empty() || o.inputs.size() > 1; }

// "out/vectors.csv" + "ntss" -> "out/vectors-ntss.csv"
std::string withMethodName(const std::string& path, const std::string& method);
