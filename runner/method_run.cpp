/*
 * Runs one method over an input tick by tick and turns what the engine reports into printed lines,
 * vector, metrics, label and flow files, panels and a snapshot for the report. runMethod gathers
 * it all in a MethodResult, which the table functions at the end then compare across methods. With
 * a live stream, text and files go straight out; without one, text stays in the result and files
 * carry a temporary suffix. A staged result then needs writeLabels before commitStaged, because
 * the labels go into the file still under its temporary name, while discardStaged drops the files
 * instead. The table's header, rows and widths all come from one column list, which keeps them in
 * step.
 */
#include "runner/method_run.h"

#include "core/conversions.h"
#include "core/dense_quality.h"
#include "core/exceptions.h"
#include "core/measures.h"
#include "core/run_means.h"
#include "panel/vector_panel.h"
#include "presentation/figure_captions.h"
#include "presentation/float_text.h"
#include "presentation/run_captions.h"
#include "report/report_pictures.h"
#include "runner/recorders.h"

#include <QDir>
#include <QFile>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

std::string fileFor(const RunnerOptions& o, const std::string& path, const MethodRow& m)
{
    // With a sequence the method's key goes into the name even when a single method runs; without
    // one, only a run of all methods needs it to keep their files apart.
    if (!o.sequence.empty()) return withMethodName(withMethodName(path, sequenceFileName(o.sequence)), m.key);
    return o.all ? withMethodName(path, m.key) : path;
}

// What names a method's own files: its key, after the sequence's name when
// there are several.
std::string filePrefix(const RunnerOptions& o, const MethodRow& m)
{
    // Sequence "clean/alley_1" gives "clean-alley_1-" and then the key, so the result can stand
    // inside a single file name.
    return o.sequence.empty() ? std::string(m.key) : sequenceFileName(o.sequence) + "-" + m.key;
}

// Formats into a text.
template <typename... Args>
void append(std::string& out, fmt::format_string<Args...> format, Args&&... args)
{
    fmt::format_to(std::back_inserter(out), format, std::forward<Args>(args)...);
}

// A bar on standard error, redrawn in place. It stays silent unless it is asked for, standard
// error is a terminal and the count is a positive number.
class Progress {
public:
    Progress(bool on, const MethodRow& m, const std::string& countText) : on_(on && isatty(2)), m_(m)
    {
        // A count that is no number only switches the bar off here. runMethod converts the same
        // text again at its first tick, and that is where the error is reported.
        try {
            total_ = StrToInt(countText);
        } catch (const Exception&) {
            on_ = false;
        }
        // show divides by total_, so a count of zero or less must never reach it.
        if (total_ <= 0) on_ = false;
    }
    void show(int done)
    {
        if (!on_) return;
        // The product is taken in 64 bits so that a large done cannot overflow it. 5 of 20 gives
        // 30 * 5 / 20 = 7 filled places and 23 blanks. done has to stay within 0..total_, or one
        // of the two lengths would be negative.
        const int width = 30, filled = int(int64_t(width) * done / total_);
        fmt::print(stderr, "\r{:<12} [{}{}] {}/{}", m_.caption, std::string(size_t(filled), '#'),
                   std::string(size_t(width - filled), ' '), done, total_);
        // The bar ends without a newline, so it is flushed explicitly; the leading carriage return
        // lets the next one overwrite it.
        std::fflush(stderr);
    }
    void clear()
    {
        // Goes back to the line's start and erases to its end. It has to run before other text is
        // printed, or the rest of the bar would show behind a shorter line.
        if (on_) std::fputs("\r\033[K", stderr);
    }

private:
    bool on_;
    // Held by reference: the method's row must outlive the bar.
    const MethodRow& m_;
    int total_ = 0;
};

// A figure of a pass or of a run's means as its measure rounds it
// (core/measures.h): without its unit, or as its caption with it.
template <typename Figures>
std::string text(const char* key, const Figures& f)
{
    // Works for a pass's metrics and for run means alike, so both are rounded by the same row of
    // the measures table.
    const Measure& m = measureNamed(key);
    return m.text(m.of(f));
}
template <typename Figures>
std::string caption(const char* key, const Figures& f)
{
    const Measure& m = measureNamed(key);
    return m.caption(m.of(f));
}

// The end of the line of a pass its method found no vectors for: why, and
// that no mean takes it in.
void printWithoutVectors(std::string& out, const PassResult& p)
{
    // Ends the line itself, so callers return right after it and add nothing more.
    append(out, " no vectors ({}), left out of the means, {}\n", p.field->withoutVectors, caption("ms", p.metrics));
}

// The long form of a pass line (--verbose): the figures as the labels show them.
void printPassVerbose(std::string& out, const Run& run, const PassResult& p)
{
    const MethodRow& row = run.method();
    const PassMetrics& m = p.metrics;
    // Pass k compares frame k with the next: pass 3 is printed as frames 3 and 4.
    append(out, "{:<12} pass {} (frames {}, {}):", row.caption, p.k, p.k, p.k + 1);
    if (m.withoutVectors) return printWithoutVectors(out, p);
    if (p.statistics)
        append(out, " search frequency {}, distance per frame {},", FloatToStr(p.statistics->searchFrequency),
               FloatToStr(p.statistics->distancePerFrame));
    // These are running totals up to this pass, not the pass's own counts, hence "so far".
    if (row.keepsCounts) append(out, " center {}, noncenter {} so far,", p.center, p.noncenter);
    append(out, " PSNR {} (zero motion {}),", caption("psnr", m), caption("psnr_zero", m));
    // The outliers go with the EPE: without an EPE neither is printed.
    if (m.epe) append(out, " EPE {}, outliers {},", caption("epe", m), caption("outliers", m));
    append(out, " {} drawn, {}\n", p.drawn, caption("ms", m));
}

// The figures against the truth in the pass and summary lines, in this order:
// the dense ones over every pixel with a vector first, as the benchmarks
// report them, then those at the samples.
struct TruthFigure {
    const char* name;
    const char* measure; // its row in core/measures.h, which rounds it and gives its unit
};
constexpr TruthFigure truthFigures[] = {
    {"dense EPE", "dense_epe"}, {"Fl-all", "fl_all"}, {"sampled EPE", "epe"}, {"outliers", "outliers"}};

// ", dense EPE 0.312 px, Fl-all 2.1 %, sampled EPE 0.200 px, outliers 1.0 %";
// a figure the truth does not give is left out.
template <typename Figures>
void appendTruthFigures(std::string& out, const Figures& f)
{
    for (const TruthFigure& t : truthFigures) {
        const Measure& m = measureNamed(t.measure);
        const std::optional<double> value = m.of(f);
        // A value can be present and still be NaN; both cases are skipped. Each figure brings its
        // own leading comma, so the line stays well formed whichever are missing.
        if (value && !std::isnan(*value)) append(out, ", {} {}", t.name, m.caption(value));
    }
}

// A pass line short enough to read: the pass's --metrics figures, rounded.
void printPass(std::string& out, const Run& run, const PassResult& p)
{
    const PassMetrics& m = p.metrics;
    append(out, "{:<12} pass {}:", run.method().caption, p.k);
    if (m.withoutVectors) return printWithoutVectors(out, p);
    if (m.points) append(out, " {} points,", text("points", m));
    append(out, " length {} px, PSNR {} dB (zero motion {})", text("mean_length", m), text("psnr", m),
           text("psnr_zero", m));
    appendTruthFigures(out, m);
    // The time is printed only for a pass marked as timed.
    if (m.timed) append(out, ", {} ms", text("ms", m));
    out += '\n';
}

// "3 passes", "1 pass at 1/4 pixel": how many passes, and the precision of refined ones.
std::string passesText(const MethodResult& r)
{
    // The total includes passes left out and passes without vectors, which are then named in
    // brackets, as in "5 passes (1 left out: no estimate) (2 without vectors)".
    std::string s = std::to_string(r.passes) + (r.passes == 1 ? " pass" : " passes");
    if (r.leftOut > 0) s += " (" + std::to_string(r.leftOut) + " left out: no estimate)";
    // Worked out from the metrics kept so far rather than from r.figures, which runMethod fills in
    // only after the last tick: a run that breaks off is summed up through here too.
    const RunMeans means = runMeans(r.metrics);
    if (means.passesWithoutVectors > 0) s += " (" + std::to_string(means.passesWithoutVectors) + " without vectors)";
    // A precision of 1 means whole pixels and is not mentioned.
    if (means.finestPrecision() > 1) s += " at " + text("precision", means) + " pixel";
    return s;
}

// The long form of the summary (--verbose): the figures as the closing
// labels show them.
void printSummaryVerbose(std::string& out, const MethodResult& r)
{
    const MethodRow& m = *r.method;
    const RunFigures& f = r.figures;
    append(out, "{:<12} {}", m.caption, passesText(r));
    if (m.keepsStatistics) {
        // Takes a pointer to the member wanted, so frequency and distance share the handling of a
        // run without averages, which is passed on as no value.
        auto average = [&](long double RunFigures::Averages::*a) {
            return averageCaption(f.averages ? std::optional<long double>(*f.averages.*a) : std::nullopt);
        };
        append(out, ", average search frequency {}, average distance {}", average(&RunFigures::Averages::frequency),
               average(&RunFigures::Averages::distance));
    }
    if (f.counts) append(out, ", center {}, noncenter {}", f.counts->center, f.counts->noncenter);
    // When every pass was without vectors there is no mean to print, and the line gives only the
    // passes and the counts.
    const bool measured = r.passes > f.means.passesWithoutVectors;
    if (measured)
        append(out, ", mean PSNR {} (zero motion {})", caption("psnr", f.means), caption("psnr_zero", f.means));
    if (f.means.epe)
        append(out, ", mean EPE {}, outliers {}", caption("epe", f.means), caption("outliers", f.means));
    if (measured) append(out, ", {} per pass", caption("ms", f.means));
    out += '\n';
}

// The method's one summary line: the run means of its passes, rounded.
void printSummary(std::string& out, const MethodResult& r)
{
    // Needs only r.metrics and r.passes, so it also works for a run that an exception ended before
    // its figures were set.
    const RunMeans means = runMeans(r.metrics);
    append(out, "{:<12} {}", r.method->caption, passesText(r));
    if (r.passes > means.passesWithoutVectors) {
        if (means.points) append(out, ", {} points", text("points", means));
        append(out, ", length {} px, PSNR {} dB (zero motion {}, gain {})", text("mean_length", means),
               text("psnr", means), text("psnr_zero", means), text("gain", means));
        appendTruthFigures(out, means);
        if (means.ms) append(out, ", {} ms per pass", text("ms", means));
    }
    out += '\n';
}

} // namespace

std::string sequenceFileName(const std::string& sequence)
{
    std::string name = sequence;
    std::ranges::replace(name, '/', '-');
    return name;
}

bool makeOutputFolders(const RunnerOptions& o)
{
    // An empty name means the output is not wanted. mkpath makes missing parents and accepts a
    // folder that already exists. The first failure ends the loop, and folders made before it
    // stay.
    for (const std::string& dir : {o.panelDir, o.reportDir, o.floDir})
        if (!dir.empty() && !QDir().mkpath(QString::fromStdString(dir))) {
            std::fprintf(stderr, "mecompare-run: cannot make the folder \"%s\"\n", dir.c_str());
            return false;
        }
    return true;
}

double pairMotion(const FlowTruth* truth, const LumaView& a, const LumaView& b)
{
    double sum = 0;
    int64_t pixels = 0;
    // Only pixels whose motion is known enter the sum and the count: known vectors (3, 4) and (0,
    // 1) give (5 + 1) / 2 = 3, however many pixels are unknown.
    if (truth) {
        double u, v;
        for (int y = 0; y < truth->height; ++y)
            for (int x = 0; x < truth->width; ++x)
                if (truth->at(x, y, u, v)) {
                    sum += std::hypot(u, v);
                    ++pixels;
                }
    } else {
        // Frames of different sizes are compared over the area they share, so no row is read past
        // its end.
        const int width = std::min(a.width, b.width), height = std::min(a.height, b.height);
        for (int y = 0; y < height; ++y) {
            const uint8_t *ra = a.row(y), *rb = b.row(y);
            // The samples are widened to int before subtracting, so 10 against 200 counts as 190.
            for (int x = 0; x < width; ++x) sum += std::abs(int(ra[x]) - int(rb[x]));
        }
        // Clamped at zero so that an empty view gives no pixels, and multiplied in 64 bits so that
        // large frames do not overflow.
        pixels = int64_t(std::max(width, 0)) * std::max(height, 0);
    }
    // Without a usable pixel the pair counts as not moving, which avoids a division by zero.
    return pixels > 0 ? sum / double(pixels) : 0;
}

std::string floPath(const RunnerOptions& o, const MethodRow& m, int k, MatchDirection direction)
{
    // The sequence keeps its slashes here and so becomes real subfolders, unlike in
    // sequenceFileName.
    const std::string dir = o.sequence.empty() ? o.floDir : o.floDir + "/" + o.sequence;
    // A backward field is no benchmark's forward flow: its name says so.
    return dir + "/" + m.key + "-" + std::to_string(k) + (direction == MatchDirection::backward ? ".backward" : "") +
           ".flo";
}

MethodResult runMethod(const MethodRow& m, const RunnerOptions& o, const SourceMaker& makeSource,
                       const std::string& countText, FILE* live, WorkStore& memory)
{
    MethodResult r;
    r.method = &m;
    const std::string suffix = live ? "" : stagingSuffix;
    // Turns a final path into the one to open, and notes the final one for the later renaming. "-"
    // is passed through without a suffix and is never noted, since there is no file to rename. The
    // path is noted before it is opened, so a file that fails halfway is still in the list for
    // discardStaged.
    auto staged = [&](const std::string& path) {
        if (!live && path != "-") r.staged.push_back(path);
        return path == "-" ? path : path + suffix;
    };
    VectorRecorder vectors;
    MetricsRecorder metrics;
    // Returns a copy of the result as it stands, so the caller still gets the passes counted, the
    // text printed and the staged paths up to the failure.
    auto fail = [&](std::string message) {
        r.failed = true;
        r.message = std::move(message);
        return r;
    };
    if (!o.vectors.empty() && !vectors.open(staged(fileFor(o, o.vectors, m)), o.partitions != 16, o.vectorsGrid))
        return fail("Cannot write \"" + fileFor(o, o.vectors, m) + "\".");
    if (!o.metrics.empty() && !metrics.open(staged(fileFor(o, o.metrics, m))))
        return fail("Cannot write \"" + fileFor(o, o.metrics, m) + "\".");
    // Live, the labels go out tick by tick over what the form starts with;
    // staged, the ticks are kept until the labels earlier runs left are known.
    OutputFile labels;
    const LabelModel startup = startupLabels();
    // Opened before the run even when staged, although writeLabels fills the file later: a path
    // that cannot be written is reported before any pass is computed.
    if (!o.labels.empty() && !labels.open(staged(fileFor(o, o.labels, m))))
        return fail("Cannot write \"" + fileFor(o, o.labels, m) + "\".");

    Progress progress(live && !o.quiet, m, countText);
    // Clearing after printing keeps a line from going out twice. Without a live stream nothing
    // happens and the text keeps growing for the caller to print.
    auto flush = [&] {
        if (!live) return;
        std::fputs(r.printed.c_str(), live);
        r.printed.clear();
    };
    const bool panels = !o.panelDir.empty();
    try {
        RunOptions options;
        options.block = {o.block, o.range, o.ties, o.forward ? MatchDirection::forward : MatchDirection::backward,
                         o.subpel, blockCost(o), o.partitions};
        options.pictures = false; // the runner shows no frame: luma is all it reads
        // Set only for an imported method. The callback holds its own copy of the estimate, not
        // the pointer to it.
        if (const Estimate* e = o.imported ? o.imported->estimateOf(m) : nullptr)
            options.estimateFile = [e = *e, sequence = o.sequence, names = o.estimateNames](int32_t k, const TruthFiles& truth) {
                return estimateFile(e, sequence, names, k, truth);
            };
        options.hornSchunck = o.hornSchunck;
        // A single input's bad truth costs that pass its dense measures; a
        // data set's leaves the sequence out.
        options.badTruthEndsRun = !o.sequence.empty();
        Run run(m, makeSource(), options, &memory);
        RunCaptions captions(m);
        // Has no upper bound of its own: it ends at the summary tick, at an output that cannot be
        // written or at an exception.
        for (int tick = 1;; ++tick) {
            // The count, read at every tick as the window reads its box.
            const Run::Tick outcome = run.tick(StrToInt(countText));
            // Done before the check for the summary, so that the closing captions get a line as
            // well.
            if (!o.labels.empty()) {
                captions.show(run, outcome);
                if (live)
                    labels.write(labelLine(tick, run.frameIndex(), captions.labels(), startup));
                else
                    r.ticks.emplace_back(run.frameIndex(), captions.labels());
            }
            if (outcome == Run::Tick::summary) break;
            const PassResult& p = *run.lastPass();
            // Counted before the pass is looked at, so once a pass is recorded or skipped r.passes
            // equals r.leftOut plus the size of r.metrics.
            ++r.passes;
            if (!p.leftOut.empty()) { // no estimate of the pair: named, and nothing of it kept
                ++r.leftOut;
                r.notes.push_back((o.sequence.empty() ? "" : o.sequence + ": ") + m.caption + " pass " +
                                  std::to_string(p.k) + " left out: " + p.leftOut);
                // Also skips the pass line, the progress step and the choice of the report's pass.
                continue;
            }
            if (!p.truthProblem.empty()) r.truthProblems.emplace_back(p.k, p.truthProblem);
            vectors.writePass(*p.field);
            r.metrics.push_back(p.metrics);
            metrics.writePass(p.metrics);
            if (!o.reportDir.empty()) {
                MethodResult::Snapshot& keep = r.reportPass;
                // A fixed report pass needs no motion, which spares a walk over the whole frame at
                // every pass.
                const double motion = o.reportPass >= 0 ? 0 : pairMotion(run.truth(), run.lumaT(), run.lumaT1());
                // The first of the pairs that move most: ties keep the earlier.
                const bool chosen = o.reportPass >= 0 ? p.k == o.reportPass : motion > keep.motion;
                if (chosen) {
                    // A pass without vectors (the codec's over an intra
                    // frame) has nothing to picture: the method shows none.
                    keep.pass = p.metrics.withoutVectors ? -1 : p.k;
                    // Kept even for a pass without vectors: otherwise a later pair that moves less
                    // could take its place, and this method would picture another pair than the
                    // rest.
                    keep.motion = motion;
                    keep.field = *p.field;
                    // Copied, because the snapshot leaves with the result while run ends with this
                    // function.
                    keep.lumaT = copyOfLuma(run.lumaT());
                    keep.lumaT1 = copyOfLuma(run.lumaT1());
                    // Emptied first, so that the truth of a pass chosen earlier does not stay with
                    // a pair that has none.
                    keep.truth.reset();
                    if (run.truth()) keep.truth = *run.truth();
                }
            }
            const QImage panel = panels ? renderVectorPanel(*p.field, m.drawing) : QImage();
            if (panels) {
                const std::string name = o.all || !o.sequence.empty()
                                             ? "panel-" + filePrefix(o, m) + "-" + std::to_string(p.k) + ".png"
                                             : "panel-" + std::to_string(p.k) + ".png";
                // Called only to note the final path; savePanel takes folder and name apart, so
                // the suffix is added to the name below.
                staged(o.panelDir + "/" + name);
                if (!savePanel(panel, o.panelDir, name + suffix))
                    return fail("Cannot write \"" + o.panelDir + "/" + name + "\".");
            }
            if (!o.floDir.empty()) {
                const std::string path = floPath(o, m, p.k, p.field->direction);
                if (!writeFlowFile(staged(path), fieldAsFlow(*p.field))) return fail("Cannot write \"" + path + "\".");
            }
            if (!o.quiet) {
                // The order matters on a terminal: erase the bar, print the pass line, then draw
                // the bar again beneath it.
                progress.clear();
                (o.verbose ? printPassVerbose : printPass)(r.printed, run, p);
                flush();
                progress.show(r.passes);
            }
        }
        // Read only after the summary tick; a run that fails keeps empty figures.
        r.figures = run.figures();
        r.labels = captions.labels();
    } catch (const Exception& e) {
        // The passes made are summed up before the message.
        progress.clear();
        // The short summary even with --verbose, since the long one reads r.figures, which is not
        // set yet here.
        if (r.passes > 0) printSummary(r.printed, r);
        flush();
        // Tells a count text that is no number from the other failures, by the type of the
        // exception.
        r.countError = dynamic_cast<const EConvertError*>(&e) != nullptr;
        return fail(e.Message());
    }
    progress.clear();
    (o.verbose ? printSummaryVerbose : printSummary)(r.printed, r);
    flush();
    return r;
}

bool commitStaged(MethodResult& r)
{
    for (const std::string& path : r.staged) {
        const QString to = QString::fromStdString(path);
        // QFile::rename does not replace an existing file, so an older one has to go first. The
        // result is ignored because there may be none.
        QFile::remove(to);
        if (!QFile::rename(to + QString::fromStdString(stagingSuffix), to)) {
            r.failed = true;
            r.message = "Cannot write \"" + path + "\".";
            // Stops at the first failure: files already renamed keep their final names, and the
            // rest keep their suffix, where discardStaged can still find them.
            return false;
        }
    }
    return true;
}

void discardStaged(const MethodResult& r)
{
    // Paths never created or already renamed have no file under the temporary name, and their
    // failed removal is ignored.
    for (const std::string& path : r.staged) QFile::remove(QString::fromStdString(path + stagingSuffix));
}

bool writeLabels(const RunnerOptions& o, const MethodResult& r, LabelModel& before)
{
    // Ticks are kept only by a staged run with --labels. Otherwise no file is touched and only the
    // overlay below takes place.
    if (!o.labels.empty() && !r.ticks.empty()) {
        OutputFile file;
        const std::string path = fileFor(o, o.labels, *r.method);
        if (!file.open(r.staged.empty() || path == "-" ? path : path + stagingSuffix)) return false;
        int tick = 0;
        // Tick numbers are not stored; they follow from the order, starting at 1 as in the live
        // run.
        for (const auto& [frameIndex, labels] : r.ticks) file.write(labelLine(++tick, frameIndex, labels, before));
    }
    // Comes after the writing, since this run's lines must be filled in from what earlier runs
    // left, not from its own last labels. If the file cannot be opened, before stays unchanged.
    before.overlay(r.labels);
    return true;
}

namespace {

// A column of the comparison table: a measure's, or one of the run's own
// (its method, passes and counts) at the places the measures leave free.
struct ComparisonColumn {
    int place;
    const char* heading;
    int width;
    // A plain function pointer, so the functions given here cannot capture anything; the column's
    // measure is handed in as the second argument instead.
    std::string (*cell)(const MethodResult&, const Measure*);
    // Null for the run's own columns, which is how comparisonHeading tells them from the measures
    // it has to explain.
    const Measure* measure = nullptr;
};

// "3", or "2 of 3" where passes were left out.
std::string passesCell(int covered, int passes)
{
    return covered == passes ? std::to_string(passes) : std::to_string(covered) + " of " + std::to_string(passes);
}

std::string countCell(const std::optional<RunFigures::Counts>& c, int32_t RunFigures::Counts::*n)
{
    // The member pointer picks center or noncenter, so both columns show "-" alike for a method
    // without counts.
    return c ? std::to_string(*c.*n) : "-";
}

// The terminal's table where the truth is known: the dense measures (a row
// of the measures table each) stand before the EPE at the samples.
struct TruthColumn {
    const char* heading;
    const char* measure;
    int width;
};
constexpr TruthColumn truthColumns[] = {{"dense EPE", "dense_epe", 10}, {"Fl-all", "fl_all", 7}};
// Where an occlusion mask is known, the non-occluded and occluded parts after them.
constexpr TruthColumn maskColumns[] = {
    {"EPE noc", "dense_epe_noc", 8}, {"EPE occ", "dense_epe_occ", 8}, {"Fl noc", "fl_noc", 7}, {"Fl occ", "fl_occ", 7}};
constexpr const char* sampledEpeHeading = "sampled EPE";

// Takes the columns by value and changes only that copy, so the table without truth keeps its own
// heading and width.
std::vector<ComparisonColumn> withTruthColumns(std::vector<ComparisonColumn> c, bool masks)
{
    const Measure* epe = &measureNamed("epe");
    // Found by the address of the table row, not by its text. The "epe" measure must have a
    // heading, or it would not be among the columns and there would be nothing to point at.
    const auto at = std::ranges::find(c, epe, &ComparisonColumn::measure);
    at->heading = sampledEpeHeading;
    at->width = std::max(at->width, int(std::string_view(sampledEpeHeading).size()));
    std::vector<TruthColumn> shown(std::begin(truthColumns), std::end(truthColumns));
    if (masks) shown.insert(shown.end(), std::begin(maskColumns), std::end(maskColumns));
    // Gathered apart first, since adding to c while at is in use could leave at pointing into
    // freed memory. They are then inserted in front of the EPE in one step.
    std::vector<ComparisonColumn> dense;
    for (const TruthColumn& t : shown)
        dense.push_back({at->place, t.heading, t.width,
                         [](const MethodResult& r, const Measure* m) {
                             const std::optional<double> v = m->of(r.figures.means);
                             // NaN is shown the same way as a missing value.
                             return m->text(v && !std::isnan(*v) ? v : std::nullopt);
                         },
                         &measureNamed(t.measure)});
    c.insert(at, dense.begin(), dense.end());
    return c;
}

const std::vector<ComparisonColumn>& comparisonColumns(bool withTruth, bool withMasks)
{
    // Built once, at the first call. The columns keep pointers to the rows of measures(), so that
    // table must stay in place for the whole program.
    static const std::vector<ComparisonColumn> columns = [] {
        std::vector<ComparisonColumn> c = {
            {0, "method", -13, [](const MethodResult& r, const Measure*) { return std::string(r.method->caption); }},
            {1, "passes", 7, [](const MethodResult& r, const Measure*) { return passesCell(r.passes - r.leftOut, r.passes); }},
            {4, "center", 8,
             [](const MethodResult& r, const Measure*) {
                 return countCell(r.figures.counts, &RunFigures::Counts::center);
             }},
            {5, "noncenter", 10,
             [](const MethodResult& r, const Measure*) {
                 return countCell(r.figures.counts, &RunFigures::Counts::noncenter);
             }},
        };
        for (const Measure& m : measures())
            if (m.heading)
                c.push_back({m.place, m.heading, m.width,
                             [](const MethodResult& r, const Measure* m) { return m->text(m->of(r.figures.means)); },
                             &m});
        // Mixes the run's own columns, at places 0, 1, 4 and 5, with the measures; a stable sort
        // keeps those with equal places in the order they were added.
        std::ranges::stable_sort(c, {}, &ComparisonColumn::place);
        return c;
    }();
    static const std::vector<ComparisonColumn> truth = withTruthColumns(columns, false);
    static const std::vector<ComparisonColumn> masked = withTruthColumns(columns, true);
    // Masks count only together with the truth: without it the plain columns are returned whatever
    // withMasks says.
    return withTruth ? (withMasks ? masked : truth) : columns;
}

} // namespace

std::vector<std::string> comparisonHeader(bool withTruth, bool withMasks)
{
    std::vector<std::string> h;
    for (const ComparisonColumn& c : comparisonColumns(withTruth, withMasks)) h.push_back(c.heading);
    return h;
}

// The cells line up with comparisonHeader only when both get the same two flags.
std::vector<std::string> comparisonRow(const MethodResult& r, bool withTruth, bool withMasks)
{
    std::vector<std::string> cells;
    for (const ComparisonColumn& c : comparisonColumns(withTruth, withMasks)) cells.push_back(c.cell(r, c.measure));
    return cells;
}

ComparisonShape comparisonShape(const std::vector<MethodResult>& results)
{
    // One method with dense figures is enough to give the whole table the truth columns, and one
    // with a mask to add the mask columns. Masks are never set without the truth.
    ComparisonShape shape;
    for (const MethodResult& r : results)
        if (const std::optional<DenseQuality>& d = r.figures.means.dense) {
            shape.withTruth = true;
            shape.withMasks = shape.withMasks || d->occlusionMask;
        }
    return shape;
}

std::string blockDirectionText(bool forward)
{
    return forward ? "forward (T matched in T + 1)" : "backward (T + 1 matched in T)";
}

std::vector<std::string> comparisonHeading(const std::vector<MethodResult>& results, bool forward)
{
    const ComparisonShape shape = comparisonShape(results);
    std::vector<StatedFigure> figures;
    // Only columns backed by a measure are stated, in the order in which the table shows them.
    for (const ComparisonColumn& c : comparisonColumns(shape.withTruth, shape.withMasks))
        if (c.measure) figures.push_back({c.heading, c.measure});
    return {"Direction: block searches " + blockDirectionText(forward) +
                "; dense flow and imported results forward (each pixel of T into T + 1)" +
                (shape.withTruth ? "; the truth forward." : "."),
            "Means over the passes: PSNR, zero PSNR, gain, sampled EPE and outliers the mean of the passes' figures; "
            "search points, bits and vector length weighted by samples; dense measures weighted by pixel; times per pass.",
            "Figures: " + figuresStatement(figures) + "."};
}

namespace {

void printTableLine(const std::vector<std::string>& cells, std::span<const int> widths)
{
    // Negative widths pad on the right, as printf's; a longer cell is kept whole.
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        const int width = i < widths.size() ? widths[i] : 0;
        // The difference is held at zero or above, since a negative one would become a huge length
        // as size_t. "method" at width -13 gets 7 blanks after it, and "3" at width 8 gets 7
        // before it.
        const std::string pad(size_t(std::max(0, std::abs(width) - int(cells[i].size()))), ' ');
        if (i) line += ' ';
        line += width < 0 ? cells[i] + pad : pad + cells[i];
    }
    line += '\n';
    std::fputs(line.c_str(), stdout);
}

} // namespace

// widths is a copy, so the caller's stay as they were. Because left-aligned widths are negative,
// the smaller number is the wider column: -13 against a name of 20 characters becomes -20.
void printTableLines(const std::vector<std::vector<std::string>>& lines, std::vector<int> widths)
{
    // A name column (aligned left) is as wide as its longest name: an
    // imported method's or "Horn-Schunck pyramid" would push the rest right.
    for (const std::vector<std::string>& cells : lines)
        for (size_t i = 0; i < cells.size() && i < widths.size(); ++i)
            if (widths[i] < 0) widths[i] = std::min(widths[i], -int(cells[i].size()));
    // Printed in a second round, because the widths are final only once every line has been
    // measured.
    for (const std::vector<std::string>& cells : lines) printTableLine(cells, widths);
}

void printComparisonTable(const std::vector<MethodResult>& results, bool forward)
{
    const auto [withTruth, withMasks] = comparisonShape(results);
    for (const std::string& line : comparisonHeading(results, forward)) std::printf("%s\n", line.c_str());
    std::vector<int> widths;
    for (const ComparisonColumn& c : comparisonColumns(withTruth, withMasks)) widths.push_back(c.width);
    // The header is an ordinary line here, so a long heading widens a name column as well.
    std::vector<std::vector<std::string>> lines = {comparisonHeader(withTruth, withMasks)};
    for (const MethodResult& r : results) lines.push_back(comparisonRow(r, withTruth, withMasks));
    printTableLines(lines, widths);
    if (withTruth)
        std::printf("dense EPE and Fl-all: over every pixel with a vector, weighted by pixel over the passes (Fl-all:\n"
                    "EPE > 3 px and > 5 %% of the true motion, in %%); sampled EPE and outliers: at the samples.\n");
    if (withMasks)
        std::printf("noc, occ: the same over the non-occluded and the occluded pixels of the truth's mask.\n");
    std::printf("PSNR, zero PSNR and gain in dB, EPE in pixels, outliers in %%: run means over the passes; search\n"
                "points and vector length: means over the samples of every pass (the figures of --metrics);\n"
                "bits/block: the same of the bits a block search's vectors cost an encoder (their differences\n"
                "from the H.264 predictor, whatever --cost); precision: of the vectors, in pixels (1/4 after\n"
                "quarter-pixel refinement); search ms: the method's search alone, ms/pass: the whole pass\n"
                "(loading the frames, searching, measuring).\n");
    // Passes a method found no vectors for are in its count, in no mean.
    std::string without;
    // Collects one entry for each method concerned, such as "A 2 of 10, B 1 of 10"; the note is
    // left out when there is none.
    for (const MethodResult& r : results)
        if (const int n = r.figures.means.passesWithoutVectors; n > 0)
            without += fmt::format("{}{} {} of {}", without.empty() ? "" : ", ", r.method->caption, n, r.passes);
    if (!without.empty())
        std::printf("passes without vectors (an intra frame, a B-frame, ...), counted in passes and left out of\n"
                    "every mean: %s.\n", without.c_str());
}
