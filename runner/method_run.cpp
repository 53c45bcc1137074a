#include "runner/method_run.h"

#include "app/pass.h"
#include "core/pass_summary.h"
#include "platform/conversions.h"
#include "panel/vector_panel.h"
#include "report/report_pictures.h"
#include "runner/recorders.h"
#include "store/run_state.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

std::string fileFor(const RunnerOptions& o, const std::string& path, const MethodEntry& m)
{
    return o.all ? withMethodName(path, m.key) : path;
}

const char* captionOf(const MethodEntry& m) { return m.row().caption; }

// Where the person-readable lines go: standard error when the CSV takes
// standard output.
FILE* humanOut(const RunnerOptions& o) { return o.vectors == "-" ? stderr : stdout; }

class Progress {
public:
    Progress(bool on, const MethodEntry& m, const std::string& countText) : on_(on && isatty(2)), m_(m)
    {
        try {
            total_ = StrToInt(countText);
        } catch (const Exception&) {
            on_ = false;
        }
        if (total_ <= 0) on_ = false;
    }
    void show(int done)
    {
        if (!on_) return;
        const int width = 30, filled = int(int64_t(width) * done / total_);
        std::fprintf(stderr, "\r%-12s [%s%s] %d/%d", captionOf(m_), std::string(size_t(filled), '#').c_str(),
                     std::string(size_t(width - filled), ' ').c_str(), done, total_);
        std::fflush(stderr);
    }
    void clear()
    {
        if (on_) std::fputs("\r\033[K", stderr);
    }

private:
    bool on_;
    const MethodEntry& m_;
    int total_ = 0;
};

void printPass(FILE* out, const MethodEntry& m, int k, int drawn, double ms)
{
    const MethodRow& row = m.row();
    std::fprintf(out, "%-12s pass %d (frames %d, %d):", row.caption, k, k, k + 1);
    if (row.keepsStatistics)
        std::fprintf(out, " search frequency %s, distance per frame %s,", Form1->Label9->Caption().c_str(),
                     Form1->Label15->Caption().c_str());
    if (row.keepsCounts)
        std::fprintf(out, " center %d, noncenter %d so far,", RunState.centerCount, RunState.noncenterCount);
    const QualityLabels& q = Form1->Quality;
    std::fprintf(out, " PSNR %s (zero motion %s),", q.last[0]->Caption().c_str(), q.last[1]->Caption().c_str());
    if (lastPassQuality().truthSamples > 0)
        std::fprintf(out, " EPE %s, outliers %s,", q.last[3]->Caption().c_str(), q.last[4]->Caption().c_str());
    std::fprintf(out, " %d drawn, %.2f ms\n", drawn, ms);
}

void takeClosingFigures(MethodResult& r)
{
    const MethodRow& row = r.method->row();
    if (r.passes > 0) {
        const QualityLabels& q = Form1->Quality;
        r.psnr = q.mean[0]->Caption();
        r.psnrZero = q.mean[1]->Caption();
        r.gain = q.mean[2]->Caption();
        r.epe = q.mean[3]->Caption();
        r.outliers = q.mean[4]->Caption();
    }
    if (row.keepsStatistics) {
        r.frequency = Form1->Label14->Caption();
        r.length = Form1->Label12->Caption();
    }
    if (row.keepsCounts) {
        r.center = Form1->Label17->Caption();
        r.noncenter = Form1->Label18->Caption();
    }
}

void printSummary(FILE* out, const MethodResult& r)
{
    const MethodRow& m = r.method->row();
    std::fprintf(out, "%-12s %d passes", m.caption, r.passes);
    if (m.keepsStatistics)
        std::fprintf(out, ", average search frequency %s, average distance %s", r.frequency.c_str(), r.length.c_str());
    if (m.keepsCounts) std::fprintf(out, ", center %s, noncenter %s", r.center.c_str(), r.noncenter.c_str());
    if (r.passes > 0) std::fprintf(out, ", mean PSNR %s (zero motion %s)", r.psnr.c_str(), r.psnrZero.c_str());
    if (r.epe != "-") std::fprintf(out, ", mean EPE %s, outliers %s", r.epe.c_str(), r.outliers.c_str());
    if (r.passes > 0) std::fprintf(out, ", %.2f ms per pass", r.msPerPass());
    std::fputc('\n', out);
}

} // namespace

MethodResult runMethod(const MethodEntry& m, const RunnerOptions& o, const std::string& answer,
                       const std::string& countText)
{
    MethodResult r;
    r.method = &m;
    VectorRecorder vectors;
    MetricsRecorder metrics;
    LabelRecorder labels;
    auto fail = [&](std::string message) {
        r.failed = true;
        r.message = std::move(message);
        return r;
    };
    if (!o.vectors.empty() && !vectors.open(fileFor(o, o.vectors, m)))
        return fail("Cannot write \"" + fileFor(o, o.vectors, m) + "\".");
    if (!o.metrics.empty() && !metrics.open(fileFor(o, o.metrics, m)))
        return fail("Cannot write \"" + fileFor(o, o.metrics, m) + "\".");
    if (!o.labels.empty() && !labels.open(fileFor(o, o.labels, m)))
        return fail("Cannot write \"" + fileFor(o, o.labels, m) + "\".");

    Form1->Edit1->SetText(countText);
    TOpenDialog::SetAnswerHook([answer]() -> std::optional<std::string> { return answer; });
    TTimer* timer = Form1->*m.timer;
    FILE* out = humanOut(o);
    Progress progress(!o.quiet, m, countText);
    // The panel is drawn only where somebody will see it: in every pass's
    // PNG, or in the report's pictures of the first pass.
    Form1->Canvas()->SetDiscard(o.panelDir.empty() && o.reportDir.empty());
    try {
        (Form1->*m.command)(nullptr);
        for (int tick = 1; timer->Enabled(); ++tick) {
            const int32_t k = RunState.frameIndex;
            const auto start = std::chrono::steady_clock::now();
            (Form1->*m.tick)(timer);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            labels.writeTick(tick);
            if (RunState.frameIndex == k) continue; // the summary tick
            ++r.passes;
            r.passMilliseconds += ms;
            vectors.writePass(passField);
            r.metrics.push_back(summarisePass(m.key, passField, lastPassQuality(), ms));
            metrics.writePass(r.metrics.back());
            if (!o.reportDir.empty() && r.passes == 1)
                r.firstPass = writeFirstPassPictures(o.reportDir, m.key, panelSnapshot(), passField, passLuma().frameT(),
                                                     passLuma().frameT1(), passField.frameWidth,
                                                     passField.frameHeight);
            if (r.passes == 1 && o.panelDir.empty()) Form1->Canvas()->SetDiscard(true);
            int drawn = 0;
            for (const FieldSample& s : passField.samples) drawn += s.drawn;
            if (!o.panelDir.empty()) {
                const std::string name = o.all ? "panel-" + std::string(m.key) + "-" + std::to_string(k) + ".png"
                                               : "panel-" + std::to_string(k) + ".png";
                if (!savePanel(o.panelDir, name)) return fail("Cannot write \"" + o.panelDir + "/" + name + "\".");
            }
            if (!o.quiet) {
                progress.clear();
                printPass(out, m, k, drawn, ms);
                progress.show(r.passes);
            }
        }
    } catch (const Exception& e) {
        progress.clear();
        return fail(e.Message());
    }
    progress.clear();
    takeClosingFigures(r);
    if (!o.quiet) printSummary(out, r);
    return r;
}

const std::vector<std::string>& comparisonHeader()
{
    static const std::vector<std::string> header = {"method",   "passes", "search points/sample", "vector length",
                                                    "center",   "noncenter", "PSNR",              "zero PSNR",
                                                    "gain",     "EPE",       "outliers",          "ms/pass"};
    return header;
}

std::vector<std::string> comparisonRow(const MethodResult& r)
{
    auto bare = [](const std::string& text) { // the header gives the unit
        const size_t space = text.find(' ');
        return space == std::string::npos ? text : text.substr(0, space);
    };
    char ms[32] = "-";
    if (r.passes > 0) std::snprintf(ms, sizeof ms, "%.2f", r.msPerPass());
    return {r.method->row().caption, std::to_string(r.passes), r.frequency, r.length, r.center, r.noncenter,
            bare(r.psnr), bare(r.psnrZero), bare(r.gain), bare(r.epe), bare(r.outliers), ms};
}

void printComparisonTable(const std::vector<MethodResult>& results)
{
    const int widths[] = {-13, 7, 21, 18, 8, 10, 10, 10, 10, 9, 9, 9};
    auto print = [&](const std::vector<std::string>& cells) {
        std::string line;
        for (size_t i = 0; i < cells.size(); ++i) {
            char cell[64];
            std::snprintf(cell, sizeof cell, "%*s", widths[i], cells[i].c_str());
            line += (i ? " " : "") + std::string(cell);
        }
        std::printf("%s\n", line.c_str());
    };
    print(comparisonHeader());
    for (const MethodResult& r : results) print(comparisonRow(r));
    std::printf("PSNR, zero PSNR and gain in dB, EPE in pixels, outliers in %%: run means over the passes.\n");
}
