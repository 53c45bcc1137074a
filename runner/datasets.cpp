/*
 * Gathers the sequences to run from the inputs and the data set folder, gives each one a frame
 * store that its methods share, and runs the methods over those that could be prepared. One flat
 * run number stands for both sequence and method, and results are taken in that order, so the
 * printout does not depend on which run finishes first. A sequence that cannot be prepared is
 * skipped, and one with a failed run loses its rows, while the others go on to the table and the
 * report. Names must be unique, because failures are matched to rows by name.
 */
#include "runner/datasets.h"

#include "core/exceptions.h"
#include "report/benchmark_table.h"
#include "runner/method_run.h"
#include "runner/run_report.h"
#include "runner/side_by_side.h"
#include "sources/dataset_layouts.h"
#include "sources/frame_pattern.h"
#include "sources/frame_store.h"
#include "sources/open_sequence.h"
#include "video/video_options.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <set>

namespace {

// Every line of a run's printout, led by its sequence's name.
std::string withSequence(const std::string& printed, const std::string& sequence)
{
    // The newline stays with its piece, so "a\nb" for sequence s becomes "s: a\ns: b". Empty text
    // stays empty, without a lone prefix.
    std::string out;
    for (size_t start = 0; start < printed.size();) {
        const size_t end = printed.find('\n', start);
        const size_t stop = end == std::string::npos ? printed.size() : end + 1;
        out += sequence + ": " + printed.substr(start, stop - start);
        start = stop;
    }
    return out;
}

std::string sequenceName(const QFileInfo& info)
{
    // Only the last extension of a file goes ("clip.v2.mp4" gives "clip.v2"), while a folder keeps
    // its whole name, dots included.
    return (info.isDir() ? info.fileName() : info.completeBaseName()).toStdString();
}

// A sequence made ready to run: how many pairs, the store its methods read
// it through; or why not.
struct Prepared {
    RunnerOptions options; // with the sequence's name and input
    std::string count;
    std::shared_ptr<FrameStore> store;
    // Empty means ready to run; the caller prints anything else and skips the sequence.
    std::string problem;
};

Prepared prepare(const Sequence& s, const RunnerOptions& o, FrameNeeds needs, WorkSlots& workSlots)
{
    Prepared p;
    p.options = o;
    p.options.sequence = s.name;
    p.options.input = s.path;
    p.options.inputs = {s.path};
    p.options.estimateNames = s.estimateNames;
    int pairs = -1;
    // Path, options and picture list are captured by value, because the store keeps this function
    // and calls it after prepare has returned. A sequence without a picture list is opened by its
    // path.
    const std::function<std::shared_ptr<FrameSource>()> open = [path = s.path, video = o.video, pictures = s.pictures] {
        if (pictures) return std::shared_ptr<FrameSource>(std::make_shared<PictureListSource>(*pictures));
        return openSequence(path, video);
    };
    try {
        // Opened to count its frames; the store opens it again when its runs start.
        const std::shared_ptr<FrameSource> source = open();
        // Ten frames make nine pairs, and no frames give -1, which the checks below tell apart
        // from a single frame's 0.
        pairs = source->framesPresent() - 1;
        if (pairs < 0) p.problem = source->whyNoFrames();
    } catch (const Exception& e) {
        p.problem = e.Message();
    }
    // The source's own reason or the exception's text comes first; this general message is used
    // when neither gave one. A folder passes with a single frame (0 pairs), whereas a video needs
    // at least one pair.
    if (p.problem.empty() && s.folder && pairs < 0) p.problem = "no frame \"I (0).bmp\" in \"" + s.path + "\"";
    if (p.problem.empty() && !s.folder && pairs < 1) p.problem = "\"" + s.path + "\" holds fewer than two frames";
    p.store = std::make_shared<FrameStore>(open, int(o.methods.size()), needs, &workSlots);
    if (o.count) p.problem.clear(); // the count box decides, as with one input
    p.count = o.count ? *o.count : std::to_string(pairs);
    // Each sequence writes its flow files to a subfolder of its own, made before any run starts. A
    // folder that already exists is no failure, since mkpath then succeeds.
    if (p.problem.empty() && !o.floDir.empty() &&
        !QDir().mkpath(QString::fromStdString(o.floDir + "/" + s.name)))
        p.problem = "cannot make the folder \"" + o.floDir + "/" + s.name + "\"";
    return p;
}

// What the layouts gave, before anything runs: each layout found, and each
// of its sequences with its pairs with truth, or why it is left out.
void listLayoutSequences(const std::vector<Sequence>& sequences)
{
    // The heading is printed whenever the layout differs from the previous sequence's, so
    // sequences of one layout have to stand together in the list to share one heading.
    std::string layout;
    for (const Sequence& s : sequences) {
        if (!s.pictures) continue;
        if (s.layout != layout) std::printf("%s:\n", (layout = s.layout).c_str());
        if (s.problem.empty() && s.pictures->frames.empty())
            std::printf("  %s: no truth, not evaluated\n", s.name.c_str());
        else if (s.problem.empty())
            std::printf("  %s: %d pair%s with truth\n", s.name.c_str(), s.pairs, s.pairs == 1 ? "" : "s");
        else
            std::printf("  %s: left out (%s)\n", s.name.c_str(), s.problem.c_str());
    }
    // The blank line follows only if a heading was printed; plain inputs and subfolders print
    // nothing here.
    if (!layout.empty()) std::fputc('\n', stdout);
    std::fflush(stdout);
}

void printTable(const std::vector<BenchmarkRow>& rows)
{
    for (const std::string& line : benchmarkHeading(rows)) std::printf("%s\n", line.c_str());
    // One flag decides the mask columns for the header, the cells and the widths alike; taken
    // separately they could disagree and the columns would not line up.
    const bool masks = benchmarkHasMasks(rows);
    std::vector<std::vector<std::string>> lines = {benchmarkHeader(masks)};
    for (const BenchmarkRow& row : rows) lines.push_back(benchmarkCells(row, masks));
    for (const BenchmarkRow& row : benchmarkMeans(rows)) lines.push_back(benchmarkCells(row, masks));
    printTableLines(lines, benchmarkWidths(masks));
}

} // namespace

std::vector<Sequence> listSequences(const RunnerOptions& o, std::string& error)
{
    std::vector<Sequence> list;
    for (const std::string& input : o.inputs) {
        const QFileInfo info(QDir::current().absoluteFilePath(QString::fromStdString(input)));
        // Whether the input exists is not checked here: a missing path counts as a file, not a
        // folder, and is left for prepare to open. The empty picture list is what marks a plain
        // sequence later on.
        list.push_back({sequenceName(info), info.absoluteFilePath().toStdString(), info.isDir(), {}, {}, 0, {}, {}});
    }
    if (!o.dataset.empty()) {
        const QDir dir(QString::fromStdString(o.dataset));
        if (!dir.exists()) {
            error = "no folder \"" + o.dataset + "\"";
            return {};
        }
        size_t found = 0;
        // Any value other than 1 or 2 takes the whole data set.
        const Split split = o.split == 1 ? Split::training : o.split == 2 ? Split::validation : Split::all;
        const std::vector<LayoutSequence> layouts = findLayouts(o.dataset, split);
        // A layout's own frames folder in ROOT (FlyingChairs' data/) is the
        // layout's, not a sequence of pictures besides.
        std::set<QString> layoutFrames;
        // Both sides of the later lookup go through cleanPath, because the paths are compared as
        // text and a doubled or trailing slash would hide a match.
        for (const LayoutSequence& l : layouts)
            layoutFrames.insert(QDir::cleanPath(QString::fromStdString(l.pictures.name)));
        for (const QFileInfo& info : dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
            // A subfolder with neither kind of picture gives false here and then fails the isFile
            // test below, so it is passed over without a message.
            const bool folder = info.isDir() && (QFileInfo(QDir(info.filePath()).filePath("I (0).bmp")).isFile() ||
                                                 holdsPictures(info.filePath().toStdString()));
            if (folder && layoutFrames.count(QDir::cleanPath(info.absoluteFilePath()))) continue;
            if (!folder && !(info.isFile() && looksLikeVideo(info.fileName().toStdString()))) continue;
            list.push_back({sequenceName(info), info.absoluteFilePath().toStdString(), folder, {}, {}, 0, {}, {}});
            ++found;
        }
        for (const LayoutSequence& l : layouts) {
            Sequence s{l.name, l.pictures.name, true, std::make_shared<PictureList>(l.pictures), l.layout + " at \"" + l.root + "\"",
                       l.pairsWithTruth, l.problem, l.estimateNames};
            list.push_back(std::move(s));
            ++found;
        }
        // Counts what the data set gave, not the list, so a folder without sequences is an error
        // even when inputs were named as well.
        if (found == 0) {
            error = "no sequence in \"" + o.dataset +
                    "\" (a folder with \"I (0).bmp\" or numbered pictures, a video file, or a benchmark's layout)";
            return {};
        }
    }
    // "a/clip.mp4" and "b/clip.avi" would both be called "clip": they would share a flow folder,
    // and a failure of one would drop the rows of both.
    std::set<std::string> names;
    for (const Sequence& s : list)
        if (!names.insert(s.name).second) {
            error = "two sequences are named \"" + s.name + "\"";
            return {};
        }
    return list;
}

int runSequences(const RunnerOptions& given, const std::string& commandLine)
{
    // Every benchmark's truth is forward flow: so are the block searches
    // unless the user asks otherwise.
    RunnerOptions o = given;
    if (!o.directionGiven) o.forward = true;
    // A paper's comparison: the methods grouped by family, each family in
    // the order given.
    std::ranges::stable_sort(o.methods, {}, [&](const std::string& key) { return int(methodRow(o, key)->family); });
    std::string error;
    const std::vector<Sequence> sequences = listSequences(o, error);
    if (sequences.empty()) {
        std::fprintf(stderr, "mecompare-run: %s\n", error.c_str());
        return 1;
    }
    if (!makeOutputFolders(o)) return 1;
    bool anyFailed = false;
    // Declared ahead of the stores that are given its address, so that it is destroyed after them.
    WorkSlots workSlots(workSlotsFor(o.jobs));
    std::vector<Prepared> ready;
    std::vector<bool> failed;
    listLayoutSequences(sequences);
    const FrameNeeds needs = frameNeeds(o);
    for (const Sequence& s : sequences) {
        // A sequence without truth is no failure and leaves the exit status alone, unlike the two
        // cases below.
        if (s.pictures && s.problem.empty() && s.pictures->frames.empty()) continue; // listed above
        if (!s.problem.empty()) { // a benchmark's sequence left out: why, named
            std::fprintf(stderr, "mecompare-run: %s: %s\n", s.name.c_str(), s.problem.c_str());
            anyFailed = true;
            continue;
        }
        Prepared p = prepare(s, o, needs, workSlots);
        if (!p.problem.empty()) {
            std::fprintf(stderr, "mecompare-run: %s: %s\n", s.name.c_str(), p.problem.c_str());
            anyFailed = true;
            continue;
        }
        ready.push_back(std::move(p));
    }
    // Runs parallel to ready, which holds the prepared sequences only, so its indexes are not
    // those of sequences.
    failed.assign(ready.size(), false);
    // Sequence by sequence, each with every method: runs i * methods + j.
    const size_t methods = o.methods.size();
    // The methods of a sequence read it through its store, together.
    auto run = [&](size_t i, WorkStore& memory) {
        // A reference into ready, which therefore must not grow or shrink once the runs have been
        // handed out.
        const Prepared& p = ready[i / methods];
        const SourceMaker makeSource = [&p, i, methods] { return p.store->reader(int(i % methods)); };
        return runMethod(*methodRow(o, o.methods[i % methods]), p.options, makeSource, p.count, nullptr, memory);
    };
    SideBySide runs(ready.size() * methods, run, workSlots, o.jobs, methods,
                    [&](size_t i) { ready[i / methods].store->leave(int(i % methods)); });
    std::vector<BenchmarkRow> rows;
    std::vector<MethodResult> results;
    // Carries the label state from one method of a sequence to the next, which is why results must
    // be handled in run order.
    LabelModel labelsLeft;
    for (size_t i = 0; i < ready.size() * methods; ++i) {
        const size_t seq = i / methods;
        MethodResult& r = runs.result(i);
        if (failed[seq]) { // a method before it failed: the sequence's report is that failure
            discardStaged(r);
            continue;
        }
        if (i % methods == 0) labelsLeft = startupLabels(); // each sequence as a run of its own
        std::fputs(withSequence(r.printed, ready[seq].options.sequence).c_str(), stdout);
        std::fflush(stdout);
        for (const std::string& note : r.notes) std::fprintf(stderr, "mecompare-run: %s\n", note.c_str());
        // Called for a failed run too, but a label error does not replace the message of a failure
        // that came first.
        if (!writeLabels(ready[seq].options, r, labelsLeft) && !r.failed) {
            r.failed = true;
            r.message = "Cannot write the labels of \"" + ready[seq].options.sequence + "\".";
        }
        // Comes before the failure check on purpose of order: what a failing method staged is
        // still committed, and only the methods after it are discarded.
        commitStaged(r);
        if (r.failed) {
            std::fprintf(stderr, "mecompare-run: %s: %s\n", ready[seq].options.sequence.c_str(), r.message.c_str());
            failed[seq] = anyFailed = true;
            continue;
        }
        // Built while r is still whole; r is moved into results a few lines down.
        BenchmarkRow row{ready[seq].options.sequence, r.method->key, r.method->caption, {},
                         o.averageImages ? DenseAverage::images : DenseAverage::pixels, blockDirectionText(o.forward),
                         r.method->family, r.passes};
        for (const PassMetrics& p : r.metrics) row.figures.add(p);
        rows.push_back(std::move(row));
        results.push_back(std::move(r));
    }
    // Rows of a sequence that failed later on are left out with it.
    std::vector<BenchmarkRow> kept;
    std::vector<MethodResult> keptResults;
    // If method 0 succeeded and method 1 then failed, the row of method 0 is already in rows and
    // is dropped here. Rows and results are filtered together, so index i means the same run in
    // both before and after.
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool bad = [&] {
            for (size_t s = 0; s < ready.size(); ++s)
                if (failed[s] && ready[s].options.sequence == rows[i].sequence) return true;
            return false;
        }();
        if (bad) continue;
        kept.push_back(std::move(rows[i]));
        keptResults.push_back(std::move(results[i]));
    }
    std::fputc('\n', stdout);
    printTable(kept);
    if (!o.reportDir.empty()) {
        try {
            writeDataSetReport(o.reportDir, o, commandLine, kept, keptResults);
        } catch (const Exception& e) {
            // The table is already printed by now, so a report that cannot be written costs only
            // the report and the exit status.
            std::fprintf(stderr, "mecompare-run: %s\n", e.Message().c_str());
            return 1;
        }
        std::printf("Report: %s/index.html\n", o.reportDir.c_str());
    }
    if (anyFailed) std::fprintf(stderr, "mecompare-run: one or more sequences failed\n");
    return anyFailed ? 1 : 0;
}
