#include "runner/run_report.h"

#include "dense/opencv_flow.h"
#include "report/report_pictures.h"
#include "views/view_scale.h"

#include <QDateTime>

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

// One scale for every method's pictures, so that they compare.
double commonScale(const std::vector<MethodResult>& results)
{
    std::vector<const VectorField*> fields;
    for (const MethodResult& r : results)
        if (r.reportPass.pass >= 0) fields.push_back(&r.reportPass.field);
    return robustViewScale(fields);
}

// The pictures of the pass a run kept for the report, named after key.
ReportPictures reportPictures(const std::string& dir, const std::string& key, const MethodResult& r, double scale)
{
    const MethodResult::Snapshot& s = r.reportPass;
    if (s.pass < 0) return {};
    return writePassPictures(dir, key,
                             {s.field, s.lumaT.view(), s.lumaT1.view(), s.field.frameWidth, s.field.frameHeight, scale,
                              r.method->drawing},
                             s.pass);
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
    const double scale = commonScale(results);
    for (const MethodResult& r : results) {
        in.tableRows.push_back(comparisonRow(r, shape.withTruth, shape.withMasks));
        in.methods.push_back({r.method->key, r.method->caption, r.metrics, reportPictures(dir, r.method->key, r, scale),
                              r.method->family == MethodFamily::pixel, r.method->family});
    }
    writeReport(dir, in);
}

void writeDataSetReport(const std::string& dir, const RunnerOptions& options, const std::string& commandLine,
                        const std::vector<BenchmarkRow>& rows, const std::vector<MethodResult>& results)
{
    std::string input = options.dataset;
    for (const std::string& i : options.inputs) input += (input.empty() ? "" : " ") + i;
    ReportInput in = reportFacts(input, options.count ? *options.count : "every pair", commandLine);
    in.benchmark = rows;
    for (size_t i = 0; i < results.size(); ++i) {
        const MethodResult& r = results[i];
        const std::string key = rows[i].sequence + "-" + r.method->key;
        // No pictures: a picture of every sequence and method would make
        // the page too tall to open.
        in.methods.push_back({key, std::string(r.method->caption) + " (" + rows[i].sequence + ")", r.metrics, {},
                              r.method->family == MethodFamily::pixel, r.method->family});
    }
    writeReport(dir, in);
}
