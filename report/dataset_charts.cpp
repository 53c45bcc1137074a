#include "report/dataset_charts.h"

#include "core/measures.h"
#include "core/pass_metrics.h"
#include "report/method_style.h"
#include "report/range_chart.h"

#include <algorithm>
#include <cmath>

namespace {

struct DataSetMeasure {
    const char* id;
    const char* measure; // a key of core/measures.h
    const char* title;
    const char* label; // the axis, with its unit
    const char* unit;
    bool fromZero;
    double logBeyond; // counts and times over decades
};

constexpr DataSetMeasure charts[] = {
    {"ds-dense-epe", "dense_epe", "Dense end-point error", "dense EPE (px)", " px", true, 0},
    {"ds-fl-all", "fl_all", "Fl-all", "Fl-all: EPE > 3 px and > 5 % of the truth (%)", " %", true, 0},
    {"ds-gain", "gain", "PSNR gain over zero motion", "prediction PSNR minus zero-motion PSNR (dB)", " dB", false, 0},
    {"ds-points", "points", "Search points", "search points per sample (or block)", " points", true, 20},
    {"ds-bits", "bits", "Bits per block", "bits per block of the vectors as an encoder codes them", " bits", true, 0},
    {"ds-search-ms", "search_ms", "Search time", "search time per pair (ms)", " ms", true, 20},
};

} // namespace

const char* const dataSetChartsNote =
    "Each row is a method over the whole data set: its marker the mean as the table above gives it, its line "
    "the spread of its pairs from the lowest pair's figure to the highest's. Methods grouped by family. An axis "
    "is logarithmic where the figures span more than 20 times (search points, times); each family has its own "
    "axis where the families' medians differ by more than 5 times; a method whose highest pair is more than 3 "
    "times the next method's is left off the axis, its line drawn to the edge with that value.";

std::vector<DataSetChart> dataSetCharts(const std::vector<BenchmarkRow>& rows)
{
    const std::vector<BenchmarkRow> means = benchmarkMeans(rows);
    const std::vector<MethodStyle> styles = benchmarkStyles(means);
    std::vector<DataSetChart> out;
    for (const DataSetMeasure& c : charts) {
        const Measure& measure = measureNamed(c.measure);
        RangeChart chart;
        chart.axes = {c.id, c.title, c.label, "", c.unit, ""};
        chart.fromZero = c.fromZero;
        chart.logBeyond = c.logBeyond;
        DataSetChart file{c.id, "", "method,mean,lowest,highest,pairs\n"};
        for (size_t i = 0; i < means.size(); ++i) {
            const std::optional<double> mean = benchmarkMean(means[i], measure);
            if (!mean || !std::isfinite(*mean)) continue;
            RangeRow row{means[i].key, means[i].caption, styles[i].colour, styles[i].marker, familyKey(means[i].family),
                         *mean * measure.factor, *mean * measure.factor, *mean * measure.factor, 0};
            for (const PassMetrics& p : means[i].figures.passes) {
                const std::optional<double> v = measure.of(p);
                if (!v || !std::isfinite(*v)) continue;
                row.lo = std::min(row.lo, *v * measure.factor);
                row.hi = std::max(row.hi, *v * measure.factor);
                ++row.pairs;
            }
            if (row.pairs == 0) continue;
            file.csv += row.key + "," + formatMetric(row.mean) + "," + formatMetric(row.lo) + "," + formatMetric(row.hi) +
                        "," + std::to_string(row.pairs) + "\n";
            chart.rows.push_back(std::move(row));
        }
        if (chart.rows.empty()) continue;
        file.svg = rangeChartSvg(chart);
        out.push_back(std::move(file));
    }
    return out;
}
