// One method run over the input, driven through the engine: the ticks of the
// window (the count read at every tick) and every output the runner writes.
#pragma once

#include "core/frame_source.h"
#include "core/luma_plane.h"
#include "core/pass_metrics.h"
#include "core/vector_field.h"
#include "engine/run.h"
#include "presentation/labels.h"
#include "report/report_writer.h"
#include "runner/options.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct MethodResult {
    const MethodRow* method = nullptr;
    int passes = 0;
    bool failed = false;
    std::string message; // what the window would have shown
    bool countError = false; // the count text is not a number
    // The run's figures at its end.
    RunFigures figures;
    // The captions the run set, as its closing labels show them: only for
    // --labels, which writes what the form shows after each run.
    LabelModel labels;
    // Every tick's captions, for --labels: written once the captions the
    // earlier methods left are known.
    std::vector<std::pair<int32_t, LabelModel>> ticks;
    // What the run printed for people (pass lines and its summary).
    std::string printed;

    // Runs side by side write their files under a temporary name (the final
    // path + stagingSuffix) until every method ahead of them is done: these
    // are the final paths. Empty when the files went straight to their names.
    std::vector<std::string> staged;

    std::vector<PassMetrics> metrics; // every pass's figures, as --metrics writes them
    // Passes whose truth could not be read (a single input): the pair and why.
    std::vector<std::pair<int32_t, std::string>> truthProblems;
    // With --report: the pass it pictures (--report-pass, else the one with
    // the lowest zero-motion PSNR), kept to be drawn once every method's
    // scale is known.
    struct Snapshot {
        int pass = -1;
        double psnrZero = 0;
        VectorField field;
        LumaPlane lumaT, lumaT1;
    } reportPass;
};

// Makes a fresh source of the input for a run (each run reads its own).
using SourceMaker = std::function<std::shared_ptr<FrameSource>()>;

// Runs method over the input until its summary; countText is read as the
// window reads its count box. live: where the lines for people go as they
// come, with a progress bar on a terminal, and the files are written under
// their own names; null to keep the lines in MethodResult::printed and to
// stage the files (runs side by side, which print and commit in order).
// memory: working memory lent to the run (runs one after another on a
// worker share one and save the fresh pages).
MethodResult runMethod(const MethodRow& method, const RunnerOptions& options, const SourceMaker& source,
                       const std::string& countText, FILE* live, WorkStore& memory);

// Makes the --panel, --report and --flo folders; false, having said which
// on standard error, when one cannot be made.
bool makeOutputFolders(const RunnerOptions& options);

// --flo: DIR/METHOD-K.flo, or DIR/SEQ/METHOD-K.flo with several sequences.
std::string floPath(const RunnerOptions& options, const MethodRow& method, int k, MatchDirection direction);

inline const std::string stagingSuffix = ".part";
// Gives the staged files of result their own names (false, with the message
// in result, when one cannot be), or removes them.
bool commitStaged(MethodResult& result);
void discardStaged(const MethodResult& result);

// Writes the --labels lines a staged result kept, the labels the earlier
// runs left on the form being `before`; then lays result's labels over
// before. False when the file cannot be written.
bool writeLabels(const RunnerOptions& options, const MethodResult& result, LabelModel& before);

// One line per method: passes, mean search points per sample, mean vector
// length, center, noncenter, the quality means and milliseconds per pass
// (runMeans of its passes, rounded); "-" where the method has no such figure.
void printComparisonTable(const std::vector<MethodResult>& results);

// Prints one line of a table: each cell padded to its width (negative:
// aligned left), one space apart.
void printTableLine(const std::vector<std::string>& cells, std::span<const int> widths);

// The table's cells, as printed (without the padding).
// withTruth: the terminal's table where the truth is known, with the dense
// EPE and Fl-all before the EPE at the samples (the report's table keeps its
// columns).
std::vector<std::string> comparisonHeader(bool withTruth = false);
std::vector<std::string> comparisonRow(const MethodResult& result, bool withTruth = false);
