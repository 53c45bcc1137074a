// mecompare-run: the same engine as the window, driven from the command line
// on Qt's offscreen platform. See runnerUsage for the command line.
#include "app/Unit1.h"
#include "core/exceptions.h"
#include "frames/frame_steps.h"
#include "platform/conversions.h"
#include "methods/block_passes.h"
#include "runner/method_run.h"
#include "runner/run_report.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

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

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    const std::optional<RunnerOptions> parsed = parseRunnerOptions(argc, argv, error);
    if (!parsed) {
        if (error.empty()) {
            std::fputs(runnerUsage, stdout);
            return 0;
        }
        std::fprintf(stderr, "mecompare-run: %s\n\n%s", error.c_str(), runnerUsage);
        return 2;
    }
    const RunnerOptions& options = *parsed;

    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(quietQtMessages);
    Application->Initialize();
    Application->CreateForm(&Form1);
    DecimalSeparator = '.';

    // A folder of frames, or a video file: the dialog is confirmed with a
    // frame of the folder or with the file, as a person would.
    const QFileInfo input(QString::fromStdString(options.input));
    std::string answer;
    int pairs = -1;
    if (input.isDir()) {
        const QDir folder(input.absoluteFilePath());
        answer = folder.filePath("I (0).bmp").toStdString();
        pairs = bitmapFramesIn(folder) - 1;
        if (pairs < 0 && !options.count) {
            std::fprintf(stderr, "mecompare-run: no frame \"I (0).bmp\" in \"%s\"\n", qPrintable(folder.path()));
            return 1;
        }
    } else if (input.exists()) {
        answer = input.absoluteFilePath().toStdString();
        videoInputOptions() = options.video;
        try {
            chooseFrameSource(answer);
            pairs = frameSource().framesPresent() - 1;
        } catch (const Exception& e) {
            std::fprintf(stderr, "mecompare-run: %s\n", e.Message().c_str());
            return 1;
        }
        for (const std::string& warning : frameSource().warnings())
            std::fprintf(stderr, "mecompare-run: %s\n", warning.c_str());
        if (pairs < 1 && !options.count) {
            std::fprintf(stderr, "mecompare-run: \"%s\" holds fewer than two frames\n", answer.c_str());
            return 1;
        }
    } else {
        std::fprintf(stderr, "mecompare-run: no folder or file \"%s\"\n", options.input.c_str());
        return 1;
    }
    const std::string count = options.count ? *options.count : std::to_string(pairs);
    for (const std::string& dir : {options.panelDir, options.reportDir})
        if (!dir.empty() && !QDir().mkpath(QString::fromStdString(dir))) {
            std::fprintf(stderr, "mecompare-run: cannot make the folder \"%s\"\n", dir.c_str());
            return 1;
        }
    // Relative output paths stay relative to where the runner was started,
    // although each run makes the frame folder the current folder.
    RunnerOptions absolute = options;
    for (std::string* path : {&absolute.vectors, &absolute.metrics, &absolute.labels, &absolute.panelDir, &absolute.reportDir,
                              &absolute.input})
        if (!path->empty() && *path != "-") *path = QDir::current().absoluteFilePath(QString::fromStdString(*path)).toStdString();

    blockSearchParams() = {options.block, options.range};
    std::vector<MethodResult> results;
    for (const std::string& key : options.methods) {
        results.push_back(runMethod(*findMethod(key), absolute, answer, count));
        if (results.back().failed) {
            std::fprintf(stderr, "mecompare-run: %s\n", results.back().message.c_str());
            return 1;
        }
    }
    if (options.all) {
        std::fputc('\n', stdout);
        printComparisonTable(results);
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
    return 0;
}
