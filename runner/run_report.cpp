#include "runner/run_report.h"

#include "panel/vector_panel.h"
#include "report/report_pictures.h"
#include "views/view_scale.h"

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
    // One scale for every method's pictures, so that they compare.
    std::vector<const VectorField*> fields;
    for (const MethodResult& r : results)
        if (r.reportPass.pass >= 0) fields.push_back(&r.reportPass.field);
    const double scale = robustViewScale(fields);
    for (const MethodResult& r : results) {
        in.tableRows.push_back(comparisonRow(r));
        ReportPictures pictures;
        if (const MethodResult::Snapshot& s = r.reportPass; s.pass >= 0)
            pictures = writePassPictures(dir, r.method->key, renderVectorPanel(s.field, r.method->drawing), s.field,
                                         s.lumaT.view(), s.lumaT1.view(), s.field.frameWidth, s.field.frameHeight,
                                         s.pass, scale);
        in.methods.push_back({r.method->key, r.method->caption, r.metrics, pictures, !r.method->classic});
    }
    writeReport(dir, in);
}
