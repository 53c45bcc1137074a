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

std::string tableHtml(const std::vector<BenchmarkRow>& rows, const char* cssClass, bool masks)
{
    std::string s = std::string("<table class=\"comparison ") + cssClass + "\">\n<thead><tr>";
    for (const std::string& h : benchmarkHeader(masks)) s += "<th>" + escapeHtml(h) + "</th>";
    s += "</tr></thead>\n<tbody>\n";
    for (const BenchmarkRow& row : rows) {
        s += "<tr data-family=\"" + std::string(familyKey(row.family)) + "\">";
        for (const std::string& cell : benchmarkCells(row, masks)) s += "<td>" + escapeHtml(cell) + "</td>";
        s += "</tr>\n";
    }
    return s + "</tbody></table>\n";
}

// Dense EPE against the search's time per pair, one point per method, each
// method in its own colour and marker as in every chart of the report; the
// time on a log axis, so that methods a hundred times apart share one chart.
// The search alone: loading the frames and measuring against the truth cost
// every method alike and would hide their differences.
std::string timeChartBox(const std::vector<BenchmarkRow>& means)
{
    const std::vector<MethodStyle> styles = benchmarkStyles(means);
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

std::vector<MethodStyle> benchmarkStyles(const std::vector<BenchmarkRow>& means)
{
    std::vector<StyledMethod> keys;
    for (const BenchmarkRow& m : means) keys.push_back({m.key, m.family == MethodFamily::pixel, familyKey(m.family)});
    return methodStyles(keys);
}

std::vector<BenchmarkRow> benchmarkMeans(const std::vector<BenchmarkRow>& rows)
{
    std::vector<BenchmarkRow> means;
    for (const BenchmarkRow& row : rows) {
        auto it = std::find_if(means.begin(), means.end(), [&](const BenchmarkRow& m) { return m.key == row.key; });
        if (it == means.end())
            it = means.insert(means.end(),
                              {"mean", row.key, row.caption, {}, row.average, row.blockDirection, row.family, 0});
        it->figures.add(row.figures);
        it->pairsRun += row.pairsRun >= 0 ? row.pairsRun : row.figures.pairs();
    }
    std::ranges::stable_sort(means, {}, [](const BenchmarkRow& m) { return int(m.family); });
    return means;
}

namespace {

// The benchmark's columns after the sequence, the method, its family and
// its pairs: a measure each, rounded as its row says unless the column says
// otherwise; the noc/occ ones only where some pair has an occlusion mask.
struct BenchmarkColumn {
    const char* heading;
    const char* measure;
    int width;
    int decimals = -1;
    bool masks = false;
};
constexpr BenchmarkColumn benchmarkColumns[] = {
    {"EPE", "dense_epe", 7},        {"EPE noc", "dense_epe_noc", 7, -1, true},
    {"EPE occ", "dense_epe_occ", 7, -1, true},
    {"AE", "dense_ae", 7},          {"Fl-all", "fl_all", 7},
    {"Fl noc", "fl_noc", 6, -1, true}, {"Fl occ", "fl_occ", 6, -1, true},
    {"px1", "px1", 6},              {"px3", "px3", 6},
    {"px5", "px5", 6},              {"density", "density", 8},
    {"sampled EPE", "epe", 12},     {"search points/sample", "points", 21, 2},
    {"PSNR", "psnr", 7},            {"precision", "precision", 10},
    {"search ms/pair", "search_ms", 15}, {"ms/pair", "ms", 9},
};
constexpr int sequenceWidth = -14, methodWidth = -13, familyWidth = -8, pairsWidth = 7;

std::vector<const BenchmarkColumn*> columnsShown(bool masks)
{
    std::vector<const BenchmarkColumn*> shown;
    for (const BenchmarkColumn& c : benchmarkColumns)
        if (masks || !c.masks) shown.push_back(&c);
    return shown;
}

// "3", or "1 of 3" where pairs were left out.
std::string pairsCell(const BenchmarkRow& row)
{
    const int pairs = row.figures.pairs();
    if (row.pairsRun < 0 || row.pairsRun == pairs) return std::to_string(pairs);
    return std::to_string(pairs) + " of " + std::to_string(row.pairsRun);
}

} // namespace

bool benchmarkHasMasks(const std::vector<BenchmarkRow>& rows)
{
    return std::ranges::any_of(rows, [](const BenchmarkRow& r) { return r.figures.dense && r.figures.dense->occlusionMask; });
}

std::vector<std::string> benchmarkHeader(bool masks)
{
    std::vector<std::string> h = {"sequence", "method", "family", "pairs"};
    for (const BenchmarkColumn* c : columnsShown(masks)) h.push_back(c->heading);
    return h;
}

std::vector<int> benchmarkWidths(bool masks)
{
    std::vector<int> w = {sequenceWidth, methodWidth, familyWidth, pairsWidth};
    for (const BenchmarkColumn* c : columnsShown(masks)) w.push_back(c->width);
    return w;
}

namespace {

std::optional<double> meanOf(const BenchmarkRow& row, const RunMeans& means, const Measure& m)
{
    const std::optional<double> value = row.average == DenseAverage::images && m.mean == RunMean::pixels
                                            ? meanOverImages(m, row.figures.passes)
                                            : m.of(means);
    return value && !std::isnan(*value) ? value : std::nullopt;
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

std::vector<std::string> benchmarkCells(const BenchmarkRow& row, bool masks)
{
    const RunMeans means = meansOf(row);
    std::vector<std::string> cells = {row.sequence, row.caption, familyKey(row.family), pairsCell(row)};
    for (const BenchmarkColumn* c : columnsShown(masks)) {
        const Measure& m = measureNamed(c->measure);
        Measure shown = m;
        if (c->decimals >= 0) shown.decimals = c->decimals;
        cells.push_back(shown.text(meanOf(row, means, m)));
    }
    return cells;
}

std::vector<std::string> benchmarkHeading(const std::vector<BenchmarkRow>& rows)
{
    const DenseAverage average = rows.empty() ? DenseAverage::pixels : rows[0].average;
    const std::string direction = rows.empty() || rows[0].blockDirection.empty() ? "" : rows[0].blockDirection;
    std::vector<StatedFigure> figures;
    for (const BenchmarkColumn* c : columnsShown(benchmarkHasMasks(rows)))
        figures.push_back({c->heading, &measureNamed(c->measure), c->decimals});
    return {
        "Direction: every figure against the truth's forward flow (the motion of each pixel of T into T + 1); "
        "dense flow and imported results forward" +
            (direction.empty() ? std::string(".") : ", block searches " + direction + "."),
        std::string("Means over the data set: dense measures ") + denseAverageText(average) + " (--average " +
            (average == DenseAverage::images ? "images" : "pixels") +
            "); sampled EPE, PSNR, search points and times over all pairs; noc/occ: the non-occluded and "
            "occluded pixels, where masks exist; pairs: those with figures (\"1 of 3\": pairs left out).",
        "Figures: " + figuresStatement(figures) + ". Fl: EPE > 3 px and > 5 % of the true motion; px1/3/5: "
                                                  "EPE below 1, 3, 5 px; AE: angular error.",
    };
}

std::string benchmarkSection(const std::vector<BenchmarkRow>& rows, const std::string& between)
{
    if (rows.empty()) return {};
    const std::vector<BenchmarkRow> means = benchmarkMeans(rows);
    const bool masks = benchmarkHasMasks(rows);
    std::string note;
    for (const std::string& line : benchmarkHeading(rows)) note += "<p class=\"note\">" + escapeHtml(line) + "</p>\n";
    return "<h2>Benchmark</h2>\n" + note + tableHtml(means, "benchmark-means", masks) + "<div class=\"charts\">\n" +
           timeChartBox(means) + "</div>\n" + between + "<h2>Per sequence</h2>\n" + tableHtml(rows, "benchmark-sequences", masks);
}
