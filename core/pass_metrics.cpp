#include "core/pass_metrics.h"

#include <charconv>
#include <cmath>

const char* const metricsHeader = "method,pass,samples,points,mean_length,psnr,psnr_zero,epe,outliers,ms,precision";

std::string formatMetric(double value)
{
    if (std::isnan(value)) return "";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string formatMetric(const std::optional<double>& value) { return value ? formatMetric(*value) : ""; }

std::vector<std::string> metricsCells(const PassMetrics& m)
{
    return {m.method,
            std::to_string(m.pass),
            std::to_string(m.samples),
            formatMetric(m.points),
            formatMetric(m.meanLength),
            formatMetric(m.psnr),
            formatMetric(m.psnrZero),
            formatMetric(m.epe),
            formatMetric(m.outliers),
            formatMetric(m.ms),
            std::to_string(m.precision)};
}

std::string metricsRow(const PassMetrics& m)
{
    const std::vector<std::string> cells = metricsCells(m);
    std::string row = cells[0];
    for (size_t i = 1; i < cells.size(); ++i) row += "," + cells[i];
    return row;
}
