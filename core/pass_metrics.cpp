#include "core/pass_metrics.h"

#include "core/measures.h"

#include <string_view>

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
    // A pass without vectors has its times and nothing measured: no cell
    // that could be read as no motion.
    const auto measured = [&](const Measure& measure) {
        return !m.withoutVectors || std::string_view(measure.key) == "ms" || std::string_view(measure.key) == "search_ms";
    };
    for (const Measure& measure : measures())
        if (measure.csv) cells.push_back(measured(measure) ? formatMetric(measure.of(m)) : std::string());
    return cells;
}

std::string metricsRow(const PassMetrics& m)
{
    const std::vector<std::string> cells = metricsCells(m);
    std::string row = cells[0];
    for (size_t i = 1; i < cells.size(); ++i) row += "," + cells[i];
    return row;
}
