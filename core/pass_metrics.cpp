#include "core/pass_metrics.h"

#include "core/measures.h"

namespace {

std::string headerOfMeasures()
{
    std::string h = "method,pass,samples";
    for (const Measure& m : measures())
        if (m.csv) h += std::string(",") + m.key;
    return h;
}

} // namespace

const std::string metricsHeader = headerOfMeasures();

std::vector<std::string> metricsCells(const PassMetrics& m)
{
    std::vector<std::string> cells = {m.method, std::to_string(m.pass), std::to_string(m.samples)};
    for (const Measure& measure : measures())
        if (measure.csv) cells.push_back(formatMetric(measure.of(m)));
    return cells;
}

std::string metricsRow(const PassMetrics& m)
{
    const std::vector<std::string> cells = metricsCells(m);
    std::string row = cells[0];
    for (size_t i = 1; i < cells.size(); ++i) row += "," + cells[i];
    return row;
}
