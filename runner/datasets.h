// Several sequences in one run: every INPUT and every sequence of --dataset
// DIR, each with every method asked for, side by side on all cores.
#pragma once

#include "runner/options.h"

#include "sources/picture_list_source.h"

#include <memory>
#include <string>
#include <vector>

struct Sequence {
    std::string name; // the folder's name, or the video's without its extension
    std::string path; // absolute
    bool folder = false;
    // A benchmark's sequence (sources/dataset_layouts.h): its frames and
    // truth, and why it is left out when it is.
    std::shared_ptr<const PictureList> pictures;
    std::string layout;
    int pairs = 0;
    std::string problem;
    std::vector<std::vector<std::string>> estimateNames; // LayoutSequence's: where --estimate looks
};

// The inputs, then the sequences of the data set in name order: every
// subfolder holding "I (0).bmp" or numbered pictures and every video file
// directly in it, then the sequences of every benchmark layout found at it
// or below it. Empty, with error set, when there are none or two share a
// name.
std::vector<Sequence> listSequences(const RunnerOptions& options, std::string& error);

// Runs every method over every sequence (options with absolute paths) and
// prints a row per sequence and method and a mean row per method; a sequence
// that fails is reported by its name and the others go on. The exit status:
// 1 when any failed.
int runSequences(const RunnerOptions& options, const std::string& commandLine);
