#include "runner/run_report.h"

#include <QDateTime>

void writeRunReport(const std::string& dir, const RunnerOptions& options, const std::string& count,
                    const std::string& commandLine, const std::vector<MethodResult>& results)
{
    ReportInput in;
    in.input = options.input;
    in.count = count;
    in.options = commandLine;
    in.date = QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd HH:mm 'UTC'").toStdString();
    in.version = MECOMPARE_VERSION;
    in.tableHeader = comparisonHeader();
    for (const MethodResult& r : results) {
        in.tableRows.push_back(comparisonRow(r));
        in.methods.push_back({r.method->key, r.method->caption, r.metrics, r.firstPass, !r.method->classic});
    }
    writeReport(dir, in);
}
