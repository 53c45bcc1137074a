#include "runner/run_report.h"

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
    return in;
}

} // namespace

void writeRunReport(const std::string& dir, const RunnerOptions& options, const std::string& count,
                    const std::string& commandLine, const std::vector<MethodResult>& results)
{
    ReportInput in = reportFacts(options.input, count, commandLine);
    in.tableHeader = comparisonHeader();
    for (const MethodResult& r : results) {
        in.tableRows.push_back(comparisonRow(r));
        in.methods.push_back({r.method->key, r.method->caption, r.metrics, r.firstPass});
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
        in.methods.push_back({rows[i].sequence + "-" + r.method->key, std::string(r.method->caption) + " (" +
                              rows[i].sequence + ")", r.metrics, r.firstPass});
    }
    writeReport(dir, in);
}
