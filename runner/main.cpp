// mecompare-run: the engine driven from the command line, without a window.
// See runnerUsage() for the command line.
#include "core/conversions.h"
#include "core/exceptions.h"
#include "runner/method_run.h"
#include "runner/datasets.h"
#include "runner/run_report.h"
#include "runner/side_by_side.h"
#include "sources/frame_store.h"
#include "sources/open_sequence.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <set>

namespace {

// Qt's own chatter (fonts, runtime folders) is not the runner's output.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

// The command line as typed, each word quoted where it needs it.
std::string commandLine(int argc, char** argv)
{
    std::string line = "mecompare-run";
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool plain = !word.empty() && word.find_first_of(" \t'\"\\$") == std::string::npos;
        line += " " + (plain ? word : "'" + word + "'");
    }
    return line;
}

// Where the person-readable lines go: standard error when the CSV takes
// standard output.
FILE* humanOut(const RunnerOptions& o) { return o.vectors == "-" ? stderr : stdout; }

// A failure the count caused names --count.
std::string withCountHint(const MethodResult& r, const RunnerOptions& o, int pairs)
{
    if (!o.count) return r.message;
    if (r.countError) return "--count " + *o.count + ": " + r.message;
    long long asked = 0;
    try {
        asked = StrToInt(*o.count);
    } catch (const Exception&) {
        return r.message;
    }
    if (pairs < 0 || r.passes != pairs || asked <= pairs) return r.message;
    return r.message + " --count " + *o.count + " asks for more frame pairs than the " + std::to_string(pairs) +
           " the input holds.";
}

} // namespace

int main(int argc, char** argv)
{
    // Qt takes the first thread that makes a QObject (a QFile) for its main
    // thread. Claimed here, before any worker runs, the main thread's data
    // is the one Qt keeps; were a worker first, this thread's would be made
    // later and never freed.
    QThread::currentThread();
    // Every pass frees and takes again buffers of the same few sizes (a
    // video's packet, a luma plane). Left to itself glibc maps the larger
    // ones afresh or trims them away, and each new page then faults: a sixth
    // of the processor time of a 300-pair run over a .y4m. Kept in the heap,
    // they are simply reused.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    std::string error;
    const std::optional<RunnerOptions> parsed = parseRunnerOptions(argc, argv, error);
    if (!parsed) {
        if (error.empty()) {
            std::fputs(runnerUsage().c_str(), stdout);
            return 0;
        }
        // One line, not the whole usage: the message is what needs reading.
        std::fprintf(stderr, "mecompare-run: %s; try --help\n", error.c_str());
        return 2;
    }
    const RunnerOptions& options = *parsed;
    qInstallMessageHandler(quietQtMessages);

    // A folder of frames is named by the path the system gives it, as the
    // window names the folder its dialog made current; a video file by its
    // absolute path.
    const QFileInfo input(QString::fromStdString(options.input));
    const QString inputPath = input.absoluteFilePath();
    // Relative output paths stay relative to where the runner was started.
    RunnerOptions absolute = options;
    for (std::string* path : {&absolute.vectors, &absolute.metrics, &absolute.labels, &absolute.panelDir, &absolute.reportDir,
                              &absolute.input, &absolute.floDir, &absolute.dataset})
        if (!path->empty() && *path != "-") *path = QDir::current().absoluteFilePath(QString::fromStdString(*path)).toStdString();
    if (manySequences(options)) return runSequences(absolute, commandLine(argc, argv));

    if (!input.exists()) {
        std::fprintf(stderr, "mecompare-run: no folder or file \"%s\"\n", options.input.c_str());
        return 1;
    }
    const std::string path = (input.isDir() ? input.canonicalFilePath() : inputPath).toStdString();
    std::shared_ptr<FrameSource> source;
    try {
        source = openSequence(path, options.video);
    } catch (const Exception& e) {
        std::fprintf(stderr, "mecompare-run: %s\n", e.Message().c_str());
        return 1;
    }
    const int pairs = source->framesPresent() - 1;
    if (input.isDir()) {
        if (pairs < 0 && !options.count && !source->whyNoFrames().empty()) {
            std::fprintf(stderr, "mecompare-run: %s\n", source->whyNoFrames().c_str());
            return 1;
        }
        if (pairs < 0 && !options.count) {
            std::fprintf(stderr, "mecompare-run: no frame \"I (0).bmp\" in \"%s\"\n", qPrintable(QDir(inputPath).path()));
            return 1;
        }
    } else {
        for (const std::string& warning : source->warnings()) std::fprintf(stderr, "mecompare-run: %s\n", warning.c_str());
        if (pairs < 1 && !options.count) {
            std::fprintf(stderr, "mecompare-run: \"%s\" holds fewer than two frames\n", path.c_str());
            return 1;
        }
    }
    const std::string count = options.count ? *options.count : std::to_string(pairs);
    if (!makeOutputFolders(absolute)) return 1;

    FILE* out = humanOut(options);
    const size_t methods = options.methods.size();
    const bool alone = methods == 1;
    // Methods side by side read the one source through a store of its
    // frames: each frame decoded once for all of them.
    WorkSlots workSlots(workSlotsFor(options.jobs));
    std::shared_ptr<FrameStore> store;
    if (!alone) {
        store = std::make_shared<FrameStore>([&] { return std::exchange(source, nullptr); }, int(methods),
                                             frameNeeds(options), &workSlots);
    }
    auto run = [&](size_t i, WorkStore& memory) {
        const SourceMaker makeSource = [&, i]() -> std::shared_ptr<FrameSource> {
            return store ? store->reader(int(i)) : std::exchange(source, nullptr);
        };
        return runMethod(*methodRow(options, options.methods[i]), absolute, makeSource, count, alone ? out : nullptr, memory);
    };
    SideBySide runs(methods, run, workSlots, options.jobs, methods, [&](size_t i) {
        if (store) store->leave(int(i));
    });
    std::vector<MethodResult> results;
    LabelModel labelsLeft = startupLabels(); // what the form's labels show between runs
    // A truth that failed to read: said once, though every method read it.
    std::set<std::pair<int32_t, std::string>> truthProblems;
    for (size_t i = 0; i < options.methods.size(); ++i) {
        MethodResult& r = runs.result(i);
        std::fputs(r.printed.c_str(), out);
        std::fflush(out);
        for (const std::string& note : r.notes) std::fprintf(stderr, "mecompare-run: %s\n", note.c_str());
        for (const auto& problem : r.truthProblems)
            if (truthProblems.insert(problem).second)
                std::fprintf(stderr, "mecompare-run: pass %d has no dense measures: %s\n", int(problem.first),
                             problem.second.c_str());
        // What a method wrote is kept even when it failed, as one run after
        // another would have left it; a method after a failure leaves nothing.
        if (!writeLabels(absolute, r, labelsLeft) && !r.failed) {
            r.failed = true;
            r.message = "Cannot write \"" + absolute.labels + "\".";
        }
        commitStaged(r);
        if (r.failed) {
            r.message = withCountHint(r, options, pairs);
            for (const MethodResult& later : runs.abandonAfter(i)) discardStaged(later);
            std::fprintf(stderr, "mecompare-run: %s\n", r.message.c_str());
            return 1;
        }
        results.push_back(std::move(r));
    }
    if (options.all) {
        std::fputc('\n', stdout);
        printComparisonTable(results, options.forward);
    }
    if (!absolute.reportDir.empty()) {
        try {
            writeRunReport(absolute.reportDir, absolute, count, commandLine(argc, argv), results);
        } catch (const Exception& e) {
            std::fprintf(stderr, "mecompare-run: %s\n", e.Message().c_str());
            return 1;
        }
        std::printf("Report: %s/index.html\n", absolute.reportDir.c_str());
    }
    return truthProblems.empty() ? 0 : 1;
}
