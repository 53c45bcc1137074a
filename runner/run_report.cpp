#include "runner/run_report.h"

#include "core/colour_rows.h"
#include "dense/opencv_flow.h"
#include "report/report_pictures.h"
#include "views/flow_colour.h"
#include "views/view_scale.h"

#include <QDateTime>

#include <cstdio>

namespace {

ReportInput reportFacts(const std::string& input, const std::string& count, const std::string& commandLine)
{
    ReportInput in;
    in.input = input;
    in.count = count;
    in.options = commandLine;
    in.date = QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd HH:mm 'UTC'").toStdString();
    in.version = MECOMPARE_VERSION;
    in.libraries = "OpenCV " + openCvVersion() + " (the dense-flow baselines, one thread per run)";
    return in;
}

const FlowTruth* truthOf(const MethodResult& r) { return r.reportPass.truth ? &*r.reportPass.truth : nullptr; }

// The picture of a pass shows the input frame's whole extent, also where
// the method searched a region of it.
int pictureWidth(const VectorField& f) { return f.inputWidth > 0 ? f.inputWidth : f.frameWidth; }
int pictureHeight(const VectorField& f) { return f.inputHeight > 0 ? f.inputHeight : f.frameHeight; }

// The frames' luma to draw r's pictures on: its own, or where the method
// read a region of the frames (the pixel methods' 352 x 288 of a larger
// one) another method's of the whole frames, which are the same frames.
const MethodResult::Snapshot& frames(const MethodResult& r, const MethodResult::Snapshot* whole)
{
    const MethodResult::Snapshot& s = r.reportPass;
    const bool covers = s.lumaT.width >= pictureWidth(s.field) && s.lumaT.height >= pictureHeight(s.field);
    return covers || !whole ? s : *whole;
}

ViewInput viewInput(const MethodResult& r, const MethodResult::Snapshot& f, double scale)
{
    const MethodResult::Snapshot& s = r.reportPass;
    const int width = pictureWidth(s.field);
    return {s.field, f.lumaT.view(), f.lumaT1.view(), width, pictureHeight(s.field), scale, r.method->drawing,
            truthOf(r), width > 0 ? double(reportPictureWidth) / width : 1};
}

std::string printed(const char* format, double value)
{
    char text[300];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// One sequence's pictures: every method (results[i] for i in rows, named
// keys[i]) at one pass and one scale. With truth, the longest known motion
// of the pair sets the scale for the truth and every method alike; without,
// the 95th percentile of every method's vector lengths.
ReportPictureSet writeSequencePictures(const std::string& dir, const std::string& sequence,
                                       const std::vector<MethodResult>& results, const std::vector<size_t>& rows,
                                       const std::vector<std::string>& keys, ReportInput& in)
{
    ReportPictureSet set;
    set.sequence = sequence;
    const MethodResult* withTruth = nullptr;
    const MethodResult::Snapshot* whole = nullptr; // the largest frames' luma
    std::vector<const VectorField*> fields;
    for (size_t i : rows) {
        const MethodResult& r = results[i];
        if (r.reportPass.pass < 0) continue;
        fields.push_back(&r.reportPass.field);
        const LumaPlane& l = r.reportPass.lumaT;
        if (!whole || int64_t(l.width) * l.height > int64_t(whole->lumaT.width) * whole->lumaT.height)
            whole = &r.reportPass;
        if (!withTruth && truthOf(r)) withTruth = &r;
        if (set.pass < 0) set.pass = r.reportPass.pass;
    }
    if (withTruth) {
        set.scale = std::max(longestTruthMotion(*truthOf(*withTruth)), minViewScale);
        set.scaleRule = printed("Flow colours and arrows of the truth and of every method scale to %.1f px: the "
                                "longest known motion of this pair (at least 4 px).",
                                set.scale);
    } else {
        set.scale = robustViewScale(fields);
        set.scaleRule = printed("Flow colours and arrows of every method scale to %.1f px (the 95th percentile of "
                                "the vector lengths of these passes); longer motion saturates.",
                                set.scale);
    }
    for (size_t i : rows) {
        const MethodResult& r = results[i];
        set.methods.push_back(i);
        if (r.reportPass.pass < 0) continue;
        const ViewInput input = viewInput(r, frames(r, whole), set.scale);
        in.methods[i].firstPass = writePassPictures(dir, keys[i], input, r.reportPass.pass);
        const VectorField& f = r.reportPass.field;
        set.outlined = set.outlined || f.inputWidth > f.frameWidth || f.inputHeight > f.frameHeight;
        set.beyondPanel = set.beyondPanel || input.width > frameWidth || input.height > frameHeight; // the panel's size
        if (withTruth == &r) set.truth = writeTruthPictures(dir, sequenceFileName(sequence), input, r.reportPass.pass);
    }
    return set;
}

} // namespace

void writeRunReport(const std::string& dir, const RunnerOptions& options, const std::string& count,
                    const std::string& commandLine, const std::vector<MethodResult>& results)
{
    ReportInput in = reportFacts(options.input, count, commandLine);
    // The terminal's table: the dense measures first where the truth is
    // known, their noc/occ parts where a mask is.
    const ComparisonShape shape = comparisonShape(results);
    in.tableHeader = comparisonHeader(shape.withTruth, shape.withMasks);
    in.tableNotes = comparisonHeading(results, options.forward);
    std::vector<size_t> rows;
    std::vector<std::string> keys;
    for (const MethodResult& r : results) {
        in.tableRows.push_back(comparisonRow(r, shape.withTruth, shape.withMasks));
        in.methods.push_back({r.method->key, r.method->caption, r.metrics, {}, r.method->family == MethodFamily::pixel,
                              r.method->family});
        rows.push_back(rows.size());
        keys.push_back(r.method->key);
    }
    in.pictureSets.push_back(writeSequencePictures(dir, "", results, rows, keys, in));
    writeReport(dir, in);
}

void writeDataSetReport(const std::string& dir, const RunnerOptions& options, const std::string& commandLine,
                        const std::vector<BenchmarkRow>& rows, const std::vector<MethodResult>& results)
{
    std::string input = options.dataset;
    for (const std::string& i : options.inputs) input += (input.empty() ? "" : " ") + i;
    ReportInput in = reportFacts(input, options.count ? *options.count : "every pair", commandLine);
    in.benchmark = rows;
    std::vector<std::string> keys, sequences;
    for (size_t i = 0; i < results.size(); ++i) {
        const MethodResult& r = results[i];
        keys.push_back(sequenceFileName(rows[i].sequence) + "-" + r.method->key);
        in.methods.push_back({keys.back(), std::string(r.method->caption) + " (" + rows[i].sequence + ")", r.metrics,
                              {}, r.method->family == MethodFamily::pixel, r.method->family});
        if (sequences.empty() || sequences.back() != rows[i].sequence) sequences.push_back(rows[i].sequence);
    }
    // The first sequence's pictures unless asked for all or for another.
    const std::string& asked = options.reportPictures;
    std::vector<std::string> shown;
    for (const std::string& s : sequences)
        if (asked == "all" || asked == s || ((asked.empty() || asked == "first") && shown.empty())) shown.push_back(s);
    for (const std::string& s : shown) {
        std::vector<size_t> of;
        for (size_t i = 0; i < results.size(); ++i)
            if (rows[i].sequence == s) of.push_back(i);
        in.pictureSets.push_back(writeSequencePictures(dir, s, results, of, keys, in));
    }
    if (shown.size() < sequences.size())
        in.picturesLeftOut = shown.empty() ? "No sequence is named \"" + asked + "\": no pictures."
                                           : "The pictures of " + std::to_string(shown.size()) + " of the " +
                                                 std::to_string(sequences.size()) +
                                                 " sequences; --report-pictures all shows every sequence's, "
                                                 "--report-pictures NAME one's.";
    writeReport(dir, in);
}
