// The runner's command line.
#pragma once

#include "video/video_options.h"

#include <optional>
#include <string>
#include <vector>

struct RunnerOptions {
    std::vector<std::string> methods; // keys of the method registry, in run order
    bool all = false;                 // more than one method: file names get the method's key
    std::optional<std::string> count; // the text for Edit1, as given
    std::string vectors;              // "" none, "-" standard output
    std::string metrics;
    std::string labels;
    std::string panelDir;
    std::string reportDir;
    bool quiet = false;
    int block = 16; // macroblock side of the block methods
    int range = 7;  // their search range
    int subpel = 1; // their vectors' precision: 1, 2 (half) or 4 (quarter pixels)
    int jobs = 0;   // methods run side by side; 0: one per core
    std::string input;  // a frame folder or a video file
    VideoOptions video; // --size, --pix-fmt, --scale
};

// The usage text; its method lines come from the registry.
const std::string& runnerUsage();

// Parses argv; on a usage error returns nothing and sets error (empty for
// --help).
std::optional<RunnerOptions> parseRunnerOptions(int argc, char** argv, std::string& error);

// "out/vectors.csv" + "ntss" -> "out/vectors-ntss.csv"
std::string withMethodName(const std::string& path, const std::string& method);
