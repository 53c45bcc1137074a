// One method run over the input, driven through the engine: the ticks of the
// window (the count read at every tick) and every output the runner writes.
#pragma once

#include "core/frame_source.h"
#include "core/flow_truth.h"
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
#include <optional>
#include <span>
#include <string>
#include <vector>

struct MethodResult {
    const MethodRow* method = nullptr;
    int passes = 0;
    // Passes of an imported method left out for want of a readable estimate
    // (counted in passes, not in metrics), and the line naming each file.
    int leftOut = 0;
    std::vector<std::string> notes;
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
    // the most motion: pairMotion), kept to be drawn once every method's
    // scale is known.
    struct Snapshot {
        int pass = -1;
        double motion = -1; // pairMotion of the pass
        VectorField field;
        LumaPlane lumaT, lumaT1;
        std::optional<FlowTruth> truth;
    } reportPass;
};

// How much a frame pair moves, the same for every method, so that every
// method's report pictures are of one pair: with truth the mean length of the
// known motion over frame T's pixels; without, the mean absolute luma
// difference of T and T + 1 over the whole frames (the pair that changes
// most; no method's vectors, which would make the choice a method's).
double pairMotion(const FlowTruth* truth, const LumaView& lumaT, const LumaView& lumaT1);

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

// A sequence's name as part of a file's name: a benchmark's sequence is
// named by its folders ("clean/alley_1"), which a file name cannot hold.
std::string sequenceFileName(const std::string& sequence);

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
// Led by the heading lines (comparisonHeading); forward: how the block
// searches matched.
void printComparisonTable(const std::vector<MethodResult>& results, bool forward);

// Prints the lines of a table: each cell padded to its width (negative:
// aligned left), one space apart, each name column (negative width)
// widened to its longest cell.
void printTableLines(const std::vector<std::vector<std::string>>& lines, std::vector<int> widths);

// "forward (T matched in T + 1)" or "backward (T + 1 matched in T)".
std::string blockDirectionText(bool forward);

// Which columns the table has: with the truth known to some method, the
// dense EPE and Fl-all before the EPE at the samples; with an occlusion
// mask, their noc/occ parts after them.
struct ComparisonShape {
    bool withTruth = false, withMasks = false;
};
ComparisonShape comparisonShape(const std::vector<MethodResult>& results);

// The table's cells, as printed (without the padding).
std::vector<std::string> comparisonHeader(bool withTruth, bool withMasks);
std::vector<std::string> comparisonRow(const MethodResult& result, bool withTruth, bool withMasks);

// The lines above the table: the direction of the fields, and how each
// figure is rounded and in what unit.
std::vector<std::string> comparisonHeading(const std::vector<MethodResult>& results, bool forward);
