#include "report/report_writer.h"

#include "core/exceptions.h"
#include "report/html_text.h"
#include "core/pass_metrics.h"
#include "core/measures.h"
#include "core/run_means.h"
#include "report/dataset_charts.h"
#include "report/method_style.h"
#include "report/svg_chart.h"
#include "report/report_pictures.h"
#include "views/epe_map_view.h"
#include "views/view_table.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>

namespace {

std::vector<MethodStyle> stylesOf(const ReportInput& in)
{
    std::vector<StyledMethod> methods;
    for (const ReportMethod& m : in.methods) methods.push_back({m.key, m.pixelMethod, familyKey(m.family)});
    return methodStyles(methods);
}

constexpr const char* styleSheet = R"(
body { font: 15px/1.45 "Liberation Sans", "Noto Sans CJK TC", Arial, sans-serif; color: #222; background: #f4f4f2; margin: 0; }
main { max-width: 1180px; margin: 0 auto; padding: 20px 24px 40px; }
h1 { font-size: 26px; margin: 8px 0 4px; }
h2 { font-size: 19px; margin: 30px 0 10px; padding-bottom: 4px; border-bottom: 1px solid #ccc; }
p.lead { color: #555; margin: 0 0 10px; }
table { border-collapse: collapse; background: #fff; font-variant-numeric: tabular-nums; }
th, td { padding: 5px 12px; border: 1px solid #d8d8d8; text-align: left; vertical-align: top; }
thead th { background: #e9ecef; }
table.comparison td + td, table.metrics td + td { text-align: right; }
table.comparison td:first-child { white-space: nowrap; }
table.benchmark-means td:nth-child(2), table.benchmark-sequences td:nth-child(2) { text-align: left; white-space: nowrap; }
table.comparison th, table.comparison td, table.benchmark-means th, table.benchmark-means td, table.benchmark-sequences th, table.benchmark-sequences td { padding: 5px 8px; }
table.benchmark-sequences td { padding: 1px 8px; font-size: 13px; }
table.facts th { background: #e9ecef; width: 110px; }
code { font-family: "Liberation Mono", monospace; font-size: 13px; }
.charts { display: flex; flex-wrap: wrap; gap: 16px; }
.chart-box { background: #fff; border: 1px solid #d8d8d8; padding: 8px; width: 500px; }
.chart-box svg { display: block; }
.note { color: #666; font-size: 13px; margin: 4px 0 0; }
.swatch { display: inline-block; width: 12px; height: 12px; margin-right: 6px; vertical-align: -1px; }
.picture-grid { display: grid; gap: 6px 8px; margin: 6px 0 22px; align-items: start; }
.picture-grid .view-title { font-size: 13px; font-weight: bold; color: #444; }
.picture-grid .row-name { grid-column: 1 / -1; font-size: 14px; font-weight: bold; margin-top: 6px; }
figure { margin: 0; background: #fff; border: 1px solid #d8d8d8; padding: 5px; }
figure img { display: block; width: 100%; height: auto; }
figcaption { font-size: 12px; color: #444; margin-top: 3px; }
.colour-bar { font-size: 12px; color: #444; display: grid; grid-template-columns: 1fr 1fr 1fr; padding-top: 4px; }
.colour-bar div { grid-column: 1 / -1; height: 12px; border: 1px solid #888; }
.colour-bar span + span { text-align: center; }
.colour-bar span:last-child { text-align: right; }
details summary { cursor: pointer; color: #333; margin: 8px 0; }
footer { color: #777; font-size: 13px; margin-top: 36px; }
)";

// A file name as a link: bytes other than unreserved ones and '/'
// percent-encoded, byte by byte (QUrl's would read them as UTF-8 first).
// What is left needs no HTML escaping.
std::string hrefOf(const std::string& fileName)
{
    // Keeping '/' lets a picture in a subfolder stay reachable: "a b/c.png" becomes "a%20b/c.png".
    // A raw '#' or '?' would end the path part of the link.
    return QByteArray::fromStdString(fileName).toPercentEncoding("/").toStdString();
}

std::string factsSection(const ReportInput& in)
{
    const std::array<std::pair<const char*, const std::string*>, 6> rows{{
        {"Input", &in.input}, {"Count", &in.count}, {"Options", &in.options}, {"Date", &in.date},
        {"Version", &in.version}, {"Libraries", &in.libraries},
    }};
    std::string s = "<h2>What was run</h2>\n<table class=\"facts\">\n";
    for (const auto& [name, value] : rows) {
        if (value == &in.libraries && value->empty()) continue;
        const bool code = std::string_view(name) == "Options" || std::string_view(name) == "Input";
        s += std::string("<tr><th>") + name + "</th><td data-fact=\"" + name + "\">" + (code ? "<code>" : "") +
             escapeHtml(*value) + (code ? "</code>" : "") + "</td></tr>\n";
    }
    return s + "</table>\n";
}

std::string comparisonSection(const ReportInput& in)
{
    if (in.tableHeader.empty()) return {};
    std::string s = "<h2>Comparison</h2>\n";
    for (const std::string& line : in.tableNotes) s += "<p class=\"note\">" + escapeHtml(line) + "</p>\n";
    s += "<table class=\"comparison\">\n<thead><tr>";
    for (const std::string& h : in.tableHeader) s += "<th>" + escapeHtml(h) + "</th>";
    s += "</tr></thead>\n<tbody>\n";
    for (const auto& row : in.tableRows) {
        s += "<tr>";
        for (const std::string& cell : row) s += "<td>" + escapeHtml(cell) + "</td>";
        s += "</tr>\n";
    }
    return s + "</tbody></table>\n";
}

using Figure = std::function<std::optional<double>(const PassMetrics&)>;

// Which methods a chart plots: all, or one family's (a key of
// report/method_style.h's family table).
using Family = std::string;
const Family allFamilies = "";

struct PassChart {
    const char* id;
    const char* title;
    const char* yLabel;
    const char* yUnit;
    const char* missing; // the note for methods without this figure
    bool fromZero;
    bool split; // a chart to a family: their scales differ
    Figure figure;
    // A log axis when the values span more than this factor (ES's 200 points
    // against a fast search's 10 would flatten the others); 0: never.
    double logBeyond = 0;
};

const std::array<PassChart, 4>& passCharts()
{
    static const std::array<PassChart, 4> charts{{
        {"points", "Search points per sample", "search points per sample (or block)", " points",
         "Not counted by", true, true, [](const PassMetrics& m) { return m.points; }, 5},
        {"psnr", "Prediction PSNR", "prediction PSNR (dB)", " dB", "", false, false,
         [](const PassMetrics& m) { return std::optional<double>(m.psnr); }},
        {"gain", "PSNR gain over zero motion", "prediction PSNR minus zero-motion PSNR (dB)", " dB", "", false, true,
         [](const PassMetrics& m) { return std::optional<double>(m.psnr - m.psnrZero); }},
        {"epe", "End-point error against the truth", "mean end-point error (px)", " px", "No truth for", true, true,
         [](const PassMetrics& m) { return m.epe; }},
    }};
    return charts;
}

bool anyInfinite(const LineChart& chart)
{
    // Looks at the series alone; the reference line gets no triangles, so it needs no note.
    for (const ChartSeries& series : chart.series)
        for (const ChartPoint& p : series.points)
            if (!std::isfinite(p.y)) return true;
    return false;
}

// A method as the report names it: its caption, else its key.
const std::string& nameOf(const ReportMethod& m) { return m.caption.empty() ? m.key : m.caption; }

std::string familyOf(const ReportMethod& m) { return familyKey(m.family); }

bool inFamily(const ReportMethod& m, const Family& f) { return f == allFamilies || familyOf(m) == f; }

// The families of the methods, in the family table's order.
std::vector<Family> familiesOf(const ReportInput& in)
{
    std::vector<Family> families;
    for (const ReportMethod& m : in.methods)
        if (std::find(families.begin(), families.end(), familyOf(m)) == families.end()) families.push_back(familyOf(m));
    std::stable_sort(families.begin(), families.end(),
                     [](const Family& a, const Family& b) { return familyRank(a) < familyRank(b); });
    return families;
}

std::vector<ChartPoint> zeroMotionLine(const ReportInput& in);

// Whether the methods' PSNR lines would lie on one another: within a family
// of three methods or more, the spread between its methods at a pass (its
// median over the passes) is less than a fifth of how far the zero-motion
// PSNR moves over the run. Their gains over zero motion are then charted
// instead, a family to a chart.
bool psnrLinesCoincide(const ReportInput& in)
{
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const ChartPoint& p : zeroMotionLine(in)) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    for (const Family& family : familiesOf(in)) {
        std::map<int32_t, std::pair<double, double>> range;
        int methods = 0;
        for (const ReportMethod& m : in.methods) {
            if (!inFamily(m, family)) continue;
            ++methods;
            for (const PassMetrics& p : m.passes) {
                if (!std::isfinite(p.psnr)) continue;
                auto [at, fresh] = range.emplace(p.pass, std::pair{p.psnr, p.psnr});
                at->second = {std::min(at->second.first, p.psnr), std::max(at->second.second, p.psnr)};
            }
        }
        std::vector<double> spreads;
        for (const auto& [pass, r] : range) spreads.push_back(r.second - r.first);
        if (methods < 3 || spreads.size() < 3) continue;
        std::nth_element(spreads.begin(), spreads.begin() + long(spreads.size() / 2), spreads.end());
        if (spreads[spreads.size() / 2] < (hi - lo) / 5) return true;
    }
    return false;
}

std::string csvRow(const std::string& key, double x, double y)
{
    // formatMetric also writes the markers' data-x and data-y, so a CSV row and its marker show
    // the same digits.
    return key + "," + formatMetric(x) + "," + formatMetric(y) + "\n";
}

// The zero-motion PSNR of every pass: the mean over the methods' cells.
std::vector<ChartPoint> zeroMotionLine(const ReportInput& in)
{
    std::map<int32_t, std::pair<double, int>> sums;
    for (const ReportMethod& m : in.methods)
        for (const PassMetrics& p : m.passes) {
            if (p.withoutVectors) continue; // measured nothing
            sums[p.pass].first += p.psnrZero;
            ++sums[p.pass].second;
        }
    std::vector<ChartPoint> line;
    for (const auto& [pass, sum] : sums) line.push_back({double(pass), sum.first / sum.second});
    return line;
}

// A chart of one figure over the passes, or nothing when no method of the
// family has it.
std::optional<ReportChart> passChart(const ReportInput& in, const PassChart& c, const Family& family)
{
    const std::vector<MethodStyle> styles = stylesOf(in);
    LineChart chart;
    const std::string id = std::string(c.id) + (family == allFamilies ? "" : "-" + family);
    chart.axes = {id, std::string(c.title) + (family == allFamilies ? "" : " — " + familyTitle(family)),
                  "pass k (frames k and k + 1)", c.yLabel, "", c.yUnit};
    chart.yFromZero = c.fromZero;
    ReportChart out{id, "", "method,pass," + std::string(c.id) + "\n", ""};
    std::vector<std::string> without;
    for (size_t i = 0; i < in.methods.size(); ++i) {
        const ReportMethod& m = in.methods[i];
        if (!inFamily(m, family)) continue;
        ChartSeries series{m.key, nameOf(m), styles[i].colour, {}, styles[i].marker, styles[i].dashed};
        for (const PassMetrics& p : m.passes)
            if (const auto v = p.withoutVectors ? std::nullopt : c.figure(p)) {
                series.points.push_back({double(p.pass), *v});
                out.csv += csvRow(m.key, double(p.pass), *v);
            }
        if (series.points.empty())
            without.push_back(series.name);
        else
            chart.series.push_back(std::move(series));
    }
    if (chart.series.empty()) return std::nullopt;
    if (c.logBeyond > 0) {
        double lo = std::numeric_limits<double>::infinity(), hi = 0;
        for (const ChartSeries& series : chart.series)
            for (const ChartPoint& p : series.points) {
                lo = std::min(lo, p.y);
                hi = std::max(hi, p.y);
            }
        if (lo > 0 && hi > c.logBeyond * lo) {
            chart.logY = true;
            chart.axes.yLabel += " (log scale)";
        }
    }
    if (std::string_view(c.id) == "gain") {
        // The zero line where the gains reach it (else it would squeeze them).
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        for (const ChartSeries& series : chart.series)
            for (const ChartPoint& p : series.points)
                if (std::isfinite(p.y)) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
        if (lo <= 0 && hi >= 0) {
            chart.referenceName = "zero motion (0 dB)";
            for (const ChartPoint& p : zeroMotionLine(in)) chart.reference.push_back({p.x, 0});
        }
        out.note += "<p class=\"note\">The methods' PSNR lines would lie on one another (within a family, their spread at a "
                    "pass is less than a fifth of how far the zero-motion PSNR moves over the run): charted as the gain over "
                    "predicting each frame by the one before it, unmoved, a family to a chart.</p>\n";
    }
    if (std::string_view(c.id) == "psnr") {
        chart.referenceName = "zero motion";
        chart.reference = zeroMotionLine(in);
        out.note += "<p class=\"note\">Dotted grey: the PSNR of predicting each frame by the one before it, unmoved "
                    "(zero motion); a method below it does worse than not searching.</p>\n";
    }
    out.svg = lineChartSvg(chart);
    if (anyInfinite(chart))
        out.note += "<p class=\"note\">An open triangle at the top: infinite PSNR, a perfect prediction.</p>\n";
    if (!without.empty() && *c.missing) {
        std::string names;
        for (const std::string& n : without) names += (names.empty() ? "" : ", ") + n;
        out.note += "<p class=\"note\">" + escapeHtml(std::string(c.missing) + ": " + names + ".") + "</p>\n";
    }
    return out;
}

// A method's point on a standard chart: its key, name, look and means.
struct MeansOf {
    std::string key, name;
    MethodStyle style;
    RunMeans means;
    std::string family;
};

// The methods' means: of the run, or of a data set's methods over all its
// pairs, grouped by family.
std::vector<MeansOf> methodMeans(const ReportInput& in)
{
    std::vector<MeansOf> out;
    if (in.benchmark.empty()) {
        const std::vector<MethodStyle> styles = stylesOf(in);
        for (size_t i = 0; i < in.methods.size(); ++i)
            out.push_back({in.methods[i].key, nameOf(in.methods[i]), styles[i], runMeans(in.methods[i].passes),
                           familyOf(in.methods[i])});
        return out;
    }
    const std::vector<BenchmarkRow> means = benchmarkMeans(in.benchmark);
    const std::vector<MethodStyle> styles = benchmarkStyles(means);
    for (size_t i = 0; i < means.size(); ++i)
        out.push_back({means[i].key, means[i].caption, styles[i], runMeans(means[i].figures.passes), familyKey(means[i].family)});
    return out;
}

// One of the two standard charts: a cost of the search (x) against the
// prediction PSNR, one labelled point per method that has the cost.
struct StandardChart {
    const char* id;
    const char* title;
    const char* xLabel;
    const char* xUnit;
    const char* csvColumn;
    bool logX;
    std::optional<double> RunMeans::*cost; // none: bits, which RunMeans keeps by measure
    const char* note;
};

std::optional<ReportChart> standardChart(const ReportInput& in, const StandardChart& c)
{
    ScatterChart chart;
    chart.axes = {c.id, c.title, c.xLabel, "mean prediction PSNR (dB)", c.xUnit, " dB"};
    chart.logX = c.logX;
    chart.panelsBeyond = 5;
    ReportChart out{c.id, "", std::string("method,") + c.csvColumn + ",psnr\n", ""};
    const Measure& bits = measureNamed("bits");
    for (const MeansOf& m : methodMeans(in)) {
        const std::optional<double> cost = c.cost ? m.means.*c.cost : bits.of(m.means);
        if (!cost || !m.means.psnr) continue;
        chart.points.push_back({m.key, m.name, m.style.colour, *cost, *m.means.psnr, m.style.marker, familyTitle(m.family)});
        out.csv += csvRow(m.key, *cost, *m.means.psnr);
    }
    if (chart.points.empty()) return std::nullopt;
    out.svg = scatterChartSvg(chart);
    out.note = std::string("<p class=\"note\">") + c.note + "</p>\n";
    return out;
}

const StandardChart costQuality{
    "cost-quality", "Cost against quality", "mean search points per sample (log scale)", " points", "points", true,
    &RunMeans::points,
    "One point per method: the mean search points per sample over the run (weighted by the samples of each pass, on "
    "a log scale) against the mean of the passes' prediction PSNR. Up and to the left is better. A family has a "
    "panel of its own where the whole PSNR range is more than 5 times a family's own. A label that fits nowhere "
    "beside its point is left out and its method named under the chart."};
const StandardChart rateQuality{
    "bits-quality", "Rate against quality", "mean bits per block of the vectors", " bits", "bits", false, nullptr,
    "One point per block search: the mean bits an encoder spends on its vectors (each vector's difference from the "
    "median of its neighbours' as signed Exp-Golomb codes, weighted by blocks) against the mean prediction PSNR. Up "
    "and to the left is better."};

std::string chartsSection(const ReportInput& in)
{
    std::string boxes;
    for (const ReportChart& c : reportCharts(in))
        boxes += "<div class=\"chart-box\">\n" + c.svg + c.note + "<p class=\"note files\"><a href=\"chart-" + c.id +
                 ".svg\">SVG</a> &middot; <a href=\"chart-" + c.id + ".csv\">data (CSV)</a></p>\n</div>\n";
    if (boxes.empty()) return {};
    const std::string lead =
        in.benchmark.empty() ? "" : "<p class=\"lead\">" + std::string(dataSetChartsNote) + "</p>\n";
    return "<h2>Charts</h2>\n" + lead + "<div class=\"charts\">\n" + boxes + "</div>\n";
}

std::string metricsSection(const ReportInput& in)
{
    std::string s = "<h2>Every pass</h2>\n<details>\n<summary>The figures of every pass, as <code>--metrics</code> "
                    "writes them</summary>\n<table class=\"metrics\">\n<thead><tr>";
    std::string header = metricsHeader;
    // Splits the header at its commas. At the last field find gives npos, which min turns into the
    // length: for "a,b" the cells are 0..1 and 2..3, then from is 4 and the loop ends. The <=
    // keeps an empty last field after a trailing comma.
    for (size_t from = 0; from <= header.size();) {
        const size_t comma = std::min(header.find(',', from), header.size());
        s += "<th>" + escapeHtml(header.substr(from, comma - from)) + "</th>";
        from = comma + 1;
    }
    s += "</tr></thead>\n<tbody>\n";
    for (const ReportMethod& m : in.methods) {
        for (const PassMetrics& p : m.passes) {
            // The row is kept whole in data-csv, so it can be read back exactly, and shown again
            // as cells. metricsCells must give its values in the column order of metricsHeader.
            const std::string row = metricsRow(p);
            s += "<tr class=\"metrics-row\" data-csv=\"" + escapeHtml(row) + "\">";
            for (const std::string& cell : metricsCells(p)) s += "<td>" + escapeHtml(cell) + "</td>";
            s += "</tr>\n";
        }
    }
    return s + "</tbody></table>\n</details>\n";
}

// A picture as a figure linking its file.
std::string figureOf(const std::string& file, const std::string& alt, const std::string& caption,
                     const std::string& style = "")
{
    const std::string href = hrefOf(file);
    return "<figure" + (style.empty() ? "" : " style=\"" + style + "\"") + "><a href=\"" + href + "\"><img src=\"" +
           href + "\" alt=\"" + escapeHtml(alt) + "\"></a><figcaption>" + caption + "</figcaption></figure>\n";
}

// The end-point error map's colour bar, as the pictures draw it.
std::string epeColourBar()
{
    std::string stops;
    for (int i = 0; i <= 8; ++i) {
        const QRgb c = epeColour(epeMapRange * i / 8);
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", qRed(c), qGreen(c), qBlue(c));
        stops += std::string(i ? ", " : "") + hex;
    }
    return "<div class=\"colour-bar\"><div style=\"background: linear-gradient(to right, " + stops +
           ")\"></div><span>0</span><span>" + fixedText(epeMapRange / 2, 1) + "</span><span>" +
           fixedText(epeMapRange, 0) + " px or more</span></div>\n";
}

// The sets of a report without any: every method's pictures as one.
std::vector<ReportPictureSet> pictureSetsOf(const ReportInput& in)
{
    if (!in.pictureSets.empty()) return in.pictureSets;
    ReportPictureSet set;
    for (size_t i = 0; i < in.methods.size(); ++i) {
        const ReportPictures& p = in.methods[i].firstPass;
        set.methods.push_back(i);
        if (set.pass < 0) set.pass = p.pass;
        set.scale = std::max(set.scale, p.scale);
    }
    if (set.scale > 0)
        set.scaleRule = "Flow colours and arrows of every method scale to " + fixedText(set.scale, 1) +
                        " px (the 95th percentile of the vector lengths of these passes); longer motion saturates.";
    return {set};
}

// One sequence: a grid with a column per view, the truth's row first, then a
// row per method, every picture of one pair at one scale.
std::string pictureSetHtml(const ReportInput& in, const ReportPictureSet& set, const std::vector<MethodStyle>& styles)
{
    // The columns: the views shown of some method, in the table's order.
    std::vector<const ViewRow*> columns;
    for (const ViewRow& view : viewTable()) {
        if (!view.inReport || view.ofTruth) continue;
        for (size_t i : set.methods)
            if (in.methods[i].firstPass.files.contains(view.key)) {
                columns.push_back(&view);
                break;
            }
    }
    if (columns.empty()) return {};
    std::string grid;
    for (const ViewRow* view : columns) grid += std::string("<div class=\"view-title\">") + view->title + "</div>\n";
    if (!set.truth.files.empty()) {
        grid += "<div class=\"row-name\">Truth</div>\n";
        for (const ViewRow& view : viewTable()) {
            const auto file = set.truth.files.find(view.key);
            if (file == set.truth.files.end()) continue;
            // Above the methods' view it is to be compared with.
            size_t column = 0;
            while (column < columns.size() && std::string_view(columns[column]->key) != view.above) ++column;
            const std::string at = column < columns.size() ? "grid-column: " + std::to_string(column + 1) : "";
            grid += figureOf(file->second, std::string(view.title) + ", the truth", view.title, at);
        }
        for (size_t c = 0; c < columns.size(); ++c)
            if (columns[c]->needsTruth)
                grid += "<div class=\"bar-cell\" style=\"grid-column: " + std::to_string(c + 1) + "\">" +
                        epeColourBar() + "</div>\n";
    }
    for (size_t i : set.methods) {
        const ReportMethod& m = in.methods[i];
        if (m.firstPass.files.empty()) continue;
        grid += "<div class=\"row-name\" data-pass=\"" + std::to_string(m.firstPass.pass) +
                "\"><span class=\"swatch\" style=\"background:" + styles[i].colour +
                "\"></span>" + escapeHtml(nameOf(m)) + "</div>\n";
        for (const ViewRow* view : columns) {
            const auto file = m.firstPass.files.find(view->key);
            if (file == m.firstPass.files.end() || file->second.empty())
                grid += "<div></div>\n";
            else
                grid += figureOf(file->second, std::string(view->title) + ", " + nameOf(m), view->title);
        }
    }
    const std::string pass = set.pass >= 0 ? "pass " + std::to_string(set.pass) + " (frames " +
                                                 std::to_string(set.pass) + " and " + std::to_string(set.pass + 1) + ")"
                                           : "the first pass";
    const std::string title = set.sequence.empty() ? "Every method at " + pass : escapeHtml(set.sequence) + ", " + pass;
    std::string notes = set.scaleRule;
    if (set.outlined)
        notes += " Dashed blue: the top-left region the method searched (the pixel methods search 352 &times; 288 "
                 "of a larger frame); the pictures show the whole frame.";
    if (set.beyondPanel)
        notes += " Vectors is the window's panel, which shows the top-left 352 &times; 288 of the frame.";
    return "<h3 data-pass=\"" + std::to_string(set.pass) + "\">" + title + "</h3>\n<p class=\"note\">" + notes +
           "</p>\n<div class=\"picture-grid\" style=\"grid-template-columns: repeat(" +
           std::to_string(columns.size()) + ", " + std::to_string(reportPictureWidth + 12) + "px)\">\n" + grid +
           "</div>\n";
}

std::string picturesSection(const ReportInput& in)
{
    const std::vector<MethodStyle> styles = stylesOf(in);
    std::string s;
    bool truth = false;
    for (const ReportPictureSet& set : pictureSetsOf(in)) {
        s += pictureSetHtml(in, set, styles);
        truth = truth || !set.truth.files.empty();
    }
    if (s.empty()) return {};
    // How to read each view, in the order of its pictures.
    std::string keys;
    for (const ViewRow& view : viewTable())
        if (view.inReport && *view.reportKey && (truth || !view.needsTruth))
            keys += (keys.empty() ? "" : " ") + std::string(view.reportKey);
    const std::string leftOut = in.picturesLeftOut.empty() ? "" : " " + escapeHtml(in.picturesLeftOut);
    return "<h2 id=\"pictures\">The pictures of a pass</h2>\n<p class=\"lead\">Every method at the same pair of "
           "frames (the one with the most motion unless <code>--report-pass</code> says) and the same scale. " +
           keys + leftOut + "</p>\n" + s;
}

} // namespace

std::vector<ReportChart> reportCharts(const ReportInput& in)
{
    std::vector<ReportChart> charts;
    for (const StandardChart* c : {&costQuality, &rateQuality})
        if (auto chart = standardChart(in, *c)) charts.push_back(std::move(*chart));
    if (!in.benchmark.empty()) { // a data set: a method's mean and spread, not its passes
        for (DataSetChart& c : dataSetCharts(in.benchmark))
            charts.push_back({c.id, std::move(c.svg), std::move(c.csv), ""});
        return charts;
    }
    const std::vector<Family> families = familiesOf(in);
    const bool gains = psnrLinesCoincide(in);
    for (const PassChart& c : passCharts()) {
        const std::string_view id = c.id;
        if (id == (gains ? "psnr" : "gain")) continue; // absolute PSNR, or the gains where its lines coincide
        const bool apart = c.split && families.size() > 1;
        for (const Family& f : apart ? families : std::vector<Family>{allFamilies})
            if (auto chart = passChart(in, c, f)) charts.push_back(std::move(*chart));
    }
    return charts;
}

std::string reportHtml(const ReportInput& in)
{
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>mecompare report</title>\n<style>" +
           std::string(styleSheet) + "</style>\n</head>\n<body>\n<main>\n<h1>Motion estimation report</h1>\n" +
           "<p class=\"lead\">" + escapeHtml(in.input) + (in.date.empty() ? "" : " &middot; " + escapeHtml(in.date)) +
           "</p>\n" + factsSection(in) + comparisonSection(in) +
           (in.benchmark.empty() ? chartsSection(in) : benchmarkSection(in.benchmark, chartsSection(in))) + picturesSection(in) +
           metricsSection(in) + "<footer>Written by mecompare " + escapeHtml(in.version) +
           ". The page needs no script and fetches nothing.</footer>\n</main>\n</body>\n</html>\n";
}

void writeReport(const std::string& dir, const ReportInput& input)
{
    const std::filesystem::path folder(dir);
    const std::filesystem::path file = folder / "index.html";
    std::error_code error;
    // A folder that already exists is not an error. With the error_code form a failure is reported
    // below as EFOpenError instead of a filesystem exception.
    std::filesystem::create_directories(folder, error);
    if (error) throw EFOpenError("Cannot write file \"" + file.string() + "\". " + error.message() + ".");
    // Binary mode keeps the line ends as written on each platform, and trunc replaces the page of
    // an earlier run.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw EFOpenError("Cannot write file \"" + file.string() + "\". " + std::strerror(errno) + ".");
    out << reportHtml(input);
    // Closing flushes what is still buffered, so a full disk may show up only here. Testing the
    // stream before the close would miss it.
    out.close();
    if (!out) throw EFOpenError("Cannot write file \"" + file.string() + "\". The write failed.");
    // The page is already complete at this point, and an exception below leaves it and any earlier
    // chart files in place. Files from a previous run under other chart ids are not removed.
    for (const ReportChart& c : reportCharts(input))
        for (const auto& [name, text] : {std::pair{"chart-" + c.id + ".svg", c.svg}, std::pair{"chart-" + c.id + ".csv", c.csv}}) {
            const std::filesystem::path beside = folder / name;
            std::ofstream f(beside, std::ios::binary | std::ios::trunc);
            f << text;
            f.close();
            // One test covers opening, writing and closing, because a stream that failed to open
            // stays failed through the later steps.
            if (!f) throw EFOpenError("Cannot write file \"" + beside.string() + "\".");
        }
}
