#include "report/benchmark_table.h"

#include "core/measures.h"
#include "core/run_means.h"
#include "report/dataset_charts.h"
#include "report/html_text.h"
#include "report/method_style.h"
#include "report/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double none = std::numeric_limits<double>::quiet_NaN();

std::string tableHtml(const std::vector<BenchmarkRow>& rows, const char* cssClass)
{
    std::string s = std::string("<table class=\"comparison ") + cssClass + "\">\n<thead><tr>";
    for (const std::string& h : benchmarkHeader()) s += "<th>" + escapeHtml(h) + "</th>";
    s += "</tr></thead>\n<tbody>\n";
    for (const BenchmarkRow& row : rows) {
        s += "<tr>";
        for (const std::string& cell : benchmarkCells(row)) s += "<td>" + escapeHtml(cell) + "</td>";
        s += "</tr>\n";
    }
    return s + "</tbody></table>\n";
}

// Dense EPE against the search's time per pair, one point per method, each
// method in its own colour and marker as in every chart of the report; the
// time on a log axis, so that methods a hundred times apart share one chart.
// The search alone: loading the frames and measuring against the truth cost
// every method alike and would hide their differences.
std::string timeChartBox(const std::vector<BenchmarkRow>& rows)
{
    const std::vector<BenchmarkRow> means = byFamily(rows);
    std::vector<StyledMethod> keys;
    for (const BenchmarkRow& m : means) keys.push_back({m.key, m.family == "pixel", m.family});
    const std::vector<MethodStyle> styles = methodStyles(keys);
    ScatterChart chart;
    chart.axes = {"epe-time", "Dense EPE against search time", "search time per pair (ms, log scale)",
                  "mean dense EPE (px)", " ms", " px"};
    chart.logX = true;
    chart.yFromZero = true;
    chart.clipBeyond = 3;
    for (size_t i = 0; i < means.size(); ++i) {
        const BenchmarkFigures& f = means[i].figures;
        const double ms = f.searchMsPerPair();
        if (!f.dense || !(ms > 0)) continue;
        const double epe = (*f.dense)[DenseRegion::all].meanEpe();
        if (std::isnan(epe)) continue;
        chart.points.push_back({means[i].key, means[i].caption, styles[i].colour, ms, epe, styles[i].marker});
    }
    if (chart.points.empty()) return {};
    std::string families;
    for (const MethodFamilyRow& f : familyTable())
        families += std::string(families.empty() ? "" : ", ") + f.title + " " +
                    (*f.fill ? std::string(f.fill).substr(1) : std::string("filled"));
    return "<div class=\"chart-box\">\n" + scatterChartSvg(chart) +
           "<p class=\"note\">One point per method over the whole data set: the mean dense end-point error "
           "(weighted by pixel) against the mean time of its search per frame pair (without loading the frames "
           "and measuring, which cost every method alike). Down and to the left is better. Each family its own "
           "kind of marker (" + families + "). An error more than 3 times the next method's is drawn at the top "
           "edge with its value.</p>\n</div>\n";
}

// A dense measure as the mean over the pairs of each pair's own figure,
// over the pairs that have one.
std::optional<double> meanOverImages(const Measure& m, const std::vector<PassMetrics>& passes)
{
    double sum = 0;
    int images = 0;
    for (const PassMetrics& p : passes) {
        if (!p.dense) continue;
        const double v = m.ofDense(*p.dense);
        if (std::isnan(v)) continue;
        sum += v;
        ++images;
    }
    if (images == 0) return std::nullopt;
    return sum / images;
}

} // namespace

const char* denseAverageText(DenseAverage average)
{
    return average == DenseAverage::images ? "averaged over images (the mean of each pair's mean)" : "weighted by pixel";
}

void BenchmarkFigures::add(const PassMetrics& p)
{
    passes.push_back(p);
    if (p.dense) {
        dense = dense.value_or(DenseQuality{});
        dense->add(*p.dense);
    }
}

void BenchmarkFigures::add(const BenchmarkFigures& o)
{
    passes.insert(passes.end(), o.passes.begin(), o.passes.end());
    if (o.dense) {
        dense = dense.value_or(DenseQuality{});
        dense->add(*o.dense);
    }
}

double BenchmarkFigures::psnr() const { return runMeans(passes).psnr.value_or(none); }
double BenchmarkFigures::msPerPair() const { return runMeans(passes).ms.value_or(none); }
double BenchmarkFigures::searchMsPerPair() const { return runMeans(passes).searchMs.value_or(none); }
double BenchmarkFigures::points() const { return runMeans(passes).points.value_or(none); }
double BenchmarkFigures::sampledEpe() const { return runMeans(passes).epe.value_or(none); }

std::vector<BenchmarkRow> benchmarkMeans(const std::vector<BenchmarkRow>& rows)
{
    std::vector<BenchmarkRow> means;
    for (const BenchmarkRow& row : rows) {
        auto it = std::find_if(means.begin(), means.end(), [&](const BenchmarkRow& m) { return m.key == row.key; });
        if (it == means.end())
            it = means.insert(means.end(), {"mean", row.key, row.caption, {}, row.average, row.blockDirection, row.family});
        it->figures.add(row.figures);
    }
    return means;
}

namespace {

// The benchmark's columns after the sequence, the method and its pairs: a
// measure each, rounded as its row says unless the column says otherwise.
struct BenchmarkColumn {
    const char* heading;
    const char* measure;
    int decimals = -1;
};
constexpr BenchmarkColumn benchmarkColumns[] = {
    {"EPE", "dense_epe"}, {"AE", "dense_ae"}, {"Fl-all", "fl_all"}, {"px1", "px1"}, {"px3", "px3"},
    {"px5", "px5"}, {"density", "density"}, {"sampled EPE", "epe"}, {"search points/sample", "points", 2},
    {"PSNR", "psnr"}, {"precision", "precision"}, {"search ms/pair", "search_ms"}, {"ms/pair", "ms"},
};

} // namespace

const std::vector<std::string>& benchmarkHeader()
{
    static const std::vector<std::string> header = [] {
        std::vector<std::string> h = {"sequence", "method", "pairs"};
        for (const BenchmarkColumn& c : benchmarkColumns) h.push_back(c.heading);
        return h;
    }();
    return header;
}

namespace {

std::optional<double> meanOf(const BenchmarkRow& row, const RunMeans& means, const Measure& m)
{
    return row.average == DenseAverage::images && m.mean == RunMean::pixels ? meanOverImages(m, row.figures.passes)
                                                                            : m.of(means);
}

// The run means of all the passes, once for the row; the dense measures
// as the row added them up.
RunMeans meansOf(const BenchmarkRow& row)
{
    RunMeans means = runMeans(row.figures.passes);
    means.dense = row.figures.dense;
    return means;
}

} // namespace

std::optional<double> benchmarkMean(const BenchmarkRow& row, const Measure& measure)
{
    return meanOf(row, meansOf(row), measure);
}

std::vector<std::string> benchmarkCells(const BenchmarkRow& row)
{
    const BenchmarkFigures& f = row.figures;
    const RunMeans means = meansOf(row);
    std::vector<std::string> cells = {row.sequence, row.caption, std::to_string(f.pairs())};
    for (const BenchmarkColumn& c : benchmarkColumns) {
        const Measure& m = measureNamed(c.measure);
        Measure shown = m;
        if (c.decimals >= 0) shown.decimals = c.decimals;
        cells.push_back(shown.text(meanOf(row, means, m)));
    }
    return cells;
}

std::string benchmarkSection(const std::vector<BenchmarkRow>& rows, const std::string& between)
{
    if (rows.empty()) return {};
    const std::vector<BenchmarkRow> means = benchmarkMeans(rows);
    const std::string note =
        "<p class=\"note\">EPE and sampled EPE in pixels, AE (angular error) in degrees, Fl-all (EPE &gt; 3 px "
        "and &gt; 5 % of the true motion), px1/px3/px5 (EPE below 1, 3, 5 px) and density in %, PSNR (prediction) "
        "in dB. Means: dense measures " + std::string(denseAverageText(means.empty() ? DenseAverage::pixels : means[0].average)) +
        " over the data set, PSNR averaged in dB over all pairs." +
        (means.empty() || means[0].blockDirection.empty() ? "" : " Block searches " + means[0].blockDirection + ".") +
        "</p>\n";
    return "<h2>Benchmark</h2>\n" + tableHtml(means, "benchmark-means") + note + "<div class=\"charts\">\n" +
           timeChartBox(means) + "</div>\n" + between + "<h2>Per sequence</h2>\n" +
           tableHtml(rows, "benchmark-sequences");
}
