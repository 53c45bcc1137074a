#include "report/svg_chart.h"

#include "report/html_text.h"
#include "report/method_style.h"
#include "core/pass_metrics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace {

constexpr double chartWidth = 500;
constexpr double plotHeight = 230;
constexpr double marginLeft = 66, marginRight = 18, marginTop = 34;
constexpr double belowPlot = 46;      // tick labels and the x axis label
constexpr double legendColumn = 170;
constexpr int legendColumns = std::max(1, int((chartWidth - marginLeft) / legendColumn));
constexpr double legendRow = 18;

struct Frame {
    double left, top, width, height;
    AxisTicks x, y;
    bool logX = false; // x.lo, x.hi the ends; ticks at 1, 2, 5 times powers of ten
    bool logY = false; // the same for y

    double px(double v) const
    {
        if (!std::isfinite(v)) return v > 0 ? left + width : left;
        if (logX) return left + std::log10(std::max(v, x.lo) / x.lo) / std::log10(x.hi / x.lo) * width;
        return left + (v - x.lo) / (x.hi - x.lo) * width;
    }
    double py(double v) const
    {
        if (!std::isfinite(v)) return v > 0 ? top : top + height;
        if (logY) return top + height - std::log10(std::max(v, y.lo) / y.lo) / std::log10(y.hi / y.lo) * height;
        return top + height - (v - y.lo) / (y.hi - y.lo) * height;
    }
};

std::string number(double v)
{
    return fmt::format("{:.1f}", v);
}

std::string tickText(double value, double step)
{
    const int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    return fmt::format("{:.{}f}", std::abs(value) < step * 1e-9 ? 0.0 : value, decimals);
}

void finiteRange(double v, double& lo, double& hi)
{
    if (!std::isfinite(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
}

double firstTick(const AxisTicks& t)
{
    return std::ceil(t.lo / t.step - 1e-9) * t.step;
}

// fromZero: counts (search points) start at 0; padded: half a step of room
// beyond the ends so the first and last markers stand clear of the frame.
AxisTicks axisOver(double lo, double hi, bool integer, bool fromZero = false, bool padded = false)
{
    if (lo > hi) lo = hi = 0; // nothing finite to show
    if (fromZero) lo = std::min(lo, 0.0);
    AxisTicks t = niceTicks(lo, hi, integer);
    if (padded) {
        t.lo -= t.step / 2;
        t.hi += t.step / 2;
    }
    return t;
}

// A logarithmic axis over lo..hi (both > 0): the ends widened to the
// 1-2-5 steps around them.
AxisTicks logAxisOver(double lo, double hi)
{
    if (!(lo > 0) || lo > hi) lo = hi = 1;
    auto below = [](double v) {
        const double decade = std::pow(10, std::floor(std::log10(v)));
        for (double m : {5.0, 2.0, 1.0})
            if (m * decade <= v * (1 + 1e-9)) return m * decade;
        return decade;
    };
    auto above = [](double v) {
        const double decade = std::pow(10, std::floor(std::log10(v)));
        for (double m : {1.0, 2.0, 5.0, 10.0})
            if (m * decade >= v * (1 - 1e-9)) return m * decade;
        return 10 * decade;
    };
    AxisTicks t{below(lo / 1.15), above(hi * 1.15), 0};
    return t;
}

// An axis's ticks: whole steps, or 1, 2, 5 times powers of ten on a log axis
// (the powers alone over more than three decades, lest labels crowd).
std::vector<double> ticksOf(const AxisTicks& t, bool log)
{
    std::vector<double> ticks;
    if (!log) {
        for (double v = firstTick(t); v <= t.hi + t.step * 1e-6; v += t.step) ticks.push_back(v);
        return ticks;
    }
    static const std::vector<double> steps{1.0, 2.0, 5.0}, decades{1.0};
    for (double decade = std::pow(10, std::floor(std::log10(t.lo))); decade <= t.hi; decade *= 10)
        for (double m : t.hi / t.lo > 1e3 ? decades : steps)
            if (m * decade >= t.lo * (1 - 1e-9) && m * decade <= t.hi * (1 + 1e-9)) ticks.push_back(m * decade);
    return ticks;
}

std::string axesSvg(const Frame& f, const ChartAxes& a)
{
    std::string s;
    s += "<text class=\"chart-title\" x=\"" + number(f.left) + "\" y=\"20\" font-size=\"14\" font-weight=\"600\">" +
         escapeHtml(a.title) + "</text>\n";
    s += "<rect x=\"" + number(f.left) + "\" y=\"" + number(f.top) + "\" width=\"" + number(f.width) +
         "\" height=\"" + number(f.height) + "\" fill=\"#fff\" stroke=\"#888\"/>\n";
    for (const double v : ticksOf(f.y, f.logY)) {
        const std::string y = number(f.py(v));
        s += "<line x1=\"" + number(f.left) + "\" x2=\"" + number(f.left + f.width) + "\" y1=\"" + y + "\" y2=\"" + y +
             "\" stroke=\"#e4e4e4\"/>";
        s += "<line x1=\"" + number(f.left - 4) + "\" x2=\"" + number(f.left) + "\" y1=\"" + y + "\" y2=\"" + y +
             "\" stroke=\"#888\"/>";
        s += "<text x=\"" + number(f.left - 7) + "\" y=\"" + number(f.py(v) + 4) + "\" text-anchor=\"end\">" +
             tickText(v, f.logY ? v : f.y.step) + "</text>\n";
    }
    for (const double v : ticksOf(f.x, f.logX)) {
        const std::string x = number(f.px(v));
        const double bottom = f.top + f.height;
        s += "<line x1=\"" + x + "\" x2=\"" + x + "\" y1=\"" + number(bottom) + "\" y2=\"" + number(bottom + 4) +
             "\" stroke=\"#888\"/>";
        s += "<text x=\"" + x + "\" y=\"" + number(bottom + 17) + "\" text-anchor=\"middle\">" +
             tickText(v, f.logX ? v : f.x.step) + "</text>\n";
    }
    s += "<text x=\"" + number(f.left + f.width / 2) + "\" y=\"" + number(f.top + f.height + 36) +
         "\" text-anchor=\"middle\">" + escapeHtml(a.xLabel) + "</text>\n";
    s += "<text transform=\"translate(16," + number(f.top + f.height / 2) +
         ") rotate(-90)\" text-anchor=\"middle\">" + escapeHtml(a.yLabel) + "</text>\n";
    return s;
}

std::string markerSvg(const Frame& f, const std::string& key, const std::string& colour, const std::string& marker,
                      double x, double y, const std::string& title)
{
    const std::string data = " class=\"point\" data-series=\"" + escapeHtml(key) + "\" data-x=\"" +
                             escapeHtml(formatMetric(x)) + "\" data-y=\"" + escapeHtml(formatMetric(y)) + "\"";
    const std::string tip = "<title>" + escapeHtml(title) + "</title>";
    const double cx = f.px(x), cy = f.py(y);
    if (std::isfinite(x) && std::isfinite(y)) return markerElement(marker, colour, cx, cy, 3.5, data, tip);
    // Points up at the top edge (+inf), down at the bottom (-inf).
    const double dir = y < 0 && !std::isfinite(y) ? -1 : 1;
    return "<path" + data + " d=\"M" + number(cx) + "," + number(cy) + " l-5," + number(dir * 8) + " h10 z\" fill=\"#fff\" stroke=\"" +
           escapeHtml(colour) + "\" stroke-width=\"1.5\">" + tip + "</path>\n";
}

struct LegendEntry {
    std::string name, colour, marker; // no marker: a line only
    bool dashed = false;
};

std::string legendSvg(const std::vector<LegendEntry>& entries, double top)
{
    std::string s;
    const int columns = legendColumns;
    for (size_t i = 0; i < entries.size(); ++i) {
        const LegendEntry& e = entries[i];
        const double x = marginLeft + double(i % size_t(columns)) * legendColumn;
        const double y = top + double(i / size_t(columns)) * legendRow;
        s += "<line class=\"legend-line\" x1=\"" + number(x) + "\" x2=\"" + number(x + 22) + "\" y1=\"" +
             number(y - 4) + "\" y2=\"" + number(y - 4) + "\" stroke=\"" + escapeHtml(e.colour) + "\" stroke-width=\"2\"" +
             (e.dashed ? " stroke-dasharray=\"5 3\"" : "") + "/>";
        if (!e.marker.empty())
            s += markerElement(e.marker, e.colour, x + 11, y - 4, 3.5, " class=\"legend-marker\"", "");
        s += "<text x=\"" + number(x + 28) + "\" y=\"" + number(y) + "\">" + escapeHtml(e.name) + "</text>\n";
    }
    return s;
}

std::string openSvg(const ChartAxes& a, double height)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" data-chart=\"" + escapeHtml(a.id) +
           "\" width=\"" + number(chartWidth) + "\" height=\"" + number(height) + "\" viewBox=\"0 0 " +
           number(chartWidth) + " " + number(height) + "\" role=\"img\" aria-label=\"" + escapeHtml(a.title) +
           "\" font-family=\"sans-serif\" font-size=\"12\" fill=\"#222\">\n";
}

std::string pointTitle(const std::string& name, const ChartAxes& a, double x, double y)
{
    return name + ": " + formatMetric(x) + a.xUnit + ", " + formatMetric(y) + a.yUnit;
}

struct PlacedLabel {
    double x, y;
    bool endAnchored;
    std::string text;
    double pointX, pointY; // the point it names
    double left() const { return endAnchored ? x - width() : x; }
    double width() const { return 6.5 * double(text.size()); } // roughly, at 12 px
};

// Labels beside their points, left of those near the right edge; a label that
// would overlap one placed before it (in order of height) moves down a line
// at a time, or up when there is no room below.
std::vector<PlacedLabel> placeLabels(const Frame& f, const std::vector<LabelledPoint>& points)
{
    constexpr double line = 13;
    std::vector<PlacedLabel> labels;
    for (const LabelledPoint& p : points) {
        const double x = f.px(p.x);
        const bool endAnchored = x > f.left + f.width * 0.7;
        labels.push_back({endAnchored ? x - 8 : x + 8, std::clamp(f.py(p.y) + 4, f.top + 12, f.top + f.height - 4),
                          endAnchored, p.label, x, f.py(p.y)});
    }
    std::vector<size_t> order(labels.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return labels[a].y < labels[b].y; });
    std::vector<size_t> placed;
    for (const size_t i : order) {
        PlacedLabel& label = labels[i];
        auto clashes = [&] {
            for (const size_t j : placed) {
                const PlacedLabel& other = labels[j];
                const bool across = label.left() < other.left() + other.width() && other.left() < label.left() + label.width();
                if (across && std::abs(label.y - other.y) < line) return true;
            }
            return false;
        };
        const double start = label.y;
        double step = line;
        for (int tries = 0; tries < 60 && clashes(); ++tries) {
            label.y += step;
            if (label.y > f.top + f.height - 2) { // no room below: go up instead
                label.y = start;
                step = -line;
            }
        }
        placed.push_back(i);
    }
    return labels;
}

} // namespace

AxisTicks niceTicks(double lo, double hi, bool integer)
{
    if (!(lo <= hi)) std::swap(lo, hi);
    if (hi - lo < std::abs(hi) * 1e-9 || hi == lo) {
        const double pad = integer ? 1 : std::max(std::abs(lo) * 0.05, 0.5);
        lo -= pad;
        hi += pad;
    }
    const double rough = (hi - lo) / 5;
    const double magnitude = std::pow(10, std::floor(std::log10(rough)));
    const double norm = rough / magnitude;
    double step = (norm < 1.5 ? 1 : norm < 3 ? 2 : norm < 7 ? 5 : 10) * magnitude;
    if (integer) step = std::max(1.0, std::round(step));
    return {std::floor(lo / step) * step, std::ceil(hi / step) * step, step};
}

std::string lineChartSvg(const LineChart& chart)
{
    double xlo = std::numeric_limits<double>::infinity(), xhi = -xlo, ylo = xlo, yhi = -xlo;
    for (const ChartSeries& series : chart.series)
        for (const ChartPoint& p : series.points) {
            finiteRange(p.x, xlo, xhi);
            finiteRange(p.y, ylo, yhi);
        }
    for (const ChartPoint& p : chart.reference) {
        finiteRange(p.x, xlo, xhi);
        finiteRange(p.y, ylo, yhi);
    }
    const bool logY = chart.logY && ylo > 0;
    const Frame f{marginLeft,
                  marginTop,
                  chartWidth - marginLeft - marginRight,
                  plotHeight,
                  axisOver(xlo, xhi, chart.integerX, false, true),
                  logY ? logAxisOver(ylo, yhi) : axisOver(ylo, yhi, false, chart.yFromZero),
                  false,
                  logY};
    const int columns = legendColumns;
    const size_t entries = chart.series.size() + (chart.reference.empty() ? 0 : 1);
    const size_t legendRows = (entries + size_t(columns) - 1) / size_t(columns);
    const double height = marginTop + plotHeight + belowPlot + double(legendRows) * legendRow + 6;

    std::string s = openSvg(chart.axes, height) + axesSvg(f, chart.axes);
    std::vector<LegendEntry> legend;
    std::string reference;
    for (const ChartPoint& p : chart.reference)
        if (std::isfinite(p.x) && std::isfinite(p.y))
            reference += (reference.empty() ? "M" : " L") + number(f.px(p.x)) + "," + number(f.py(p.y));
    if (!reference.empty())
        s += "<path class=\"reference\" d=\"" + reference +
             "\" fill=\"none\" stroke=\"#888\" stroke-width=\"2.5\" stroke-dasharray=\"1 3\" stroke-linecap=\"round\"/>\n";
    for (const ChartSeries& series : chart.series) {
        std::vector<ChartPoint> points = series.points;
        std::stable_sort(points.begin(), points.end(), [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; });
        std::string path;
        bool pen = false;
        for (const ChartPoint& p : points) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                pen = false;
                continue;
            }
            path += (pen ? " L" : " M") + number(f.px(p.x)) + "," + number(f.py(p.y));
            pen = true;
        }
        if (!path.empty())
            s += "<path d=\"" + path.substr(1) + "\" fill=\"none\" stroke=\"" + escapeHtml(series.colour) +
                 "\" stroke-width=\"1.8\" stroke-linejoin=\"round\"" + (series.dashed ? " stroke-dasharray=\"6 3\"" : "") +
                 "/>\n";
        for (const ChartPoint& p : points)
            s += markerSvg(f, series.key, series.colour, series.marker, p.x, p.y,
                           pointTitle(series.name, chart.axes, p.x, p.y));
        legend.push_back({series.name, series.colour, series.marker, series.dashed});
    }
    if (!chart.reference.empty()) legend.push_back({chart.referenceName, "#888", "", true});
    s += legendSvg(legend, marginTop + plotHeight + belowPlot + 12);
    return s + "</svg>\n";
}

std::string scatterChartSvg(const ScatterChart& chart)
{
    double xlo = std::numeric_limits<double>::infinity(), xhi = -xlo, ylo = xlo, yhi = -xlo;
    for (const LabelledPoint& p : chart.points) {
        finiteRange(p.x, xlo, xhi);
        finiteRange(p.y, ylo, yhi);
    }
    const Frame f{marginLeft,
                  marginTop,
                  chartWidth - marginLeft - marginRight,
                  plotHeight,
                  chart.logX ? logAxisOver(xlo, xhi) : axisOver(xlo, xhi, false, chart.xFromZero),
                  axisOver(ylo, yhi, false),
                  chart.logX};
    const double height = marginTop + plotHeight + belowPlot + 6;
    std::string s = openSvg(chart.axes, height) + axesSvg(f, chart.axes);
    const std::vector<PlacedLabel> labels = placeLabels(f, chart.points);
    // A label moved away from its point gets a leader line, under the markers.
    for (const PlacedLabel& label : labels)
        if (std::abs(label.y - 4 - label.pointY) > 6)
            s += "<line x1=\"" + number(label.pointX) + "\" y1=\"" + number(label.pointY) + "\" x2=\"" +
                 number(label.endAnchored ? label.x + 2 : label.x - 2) + "\" y2=\"" + number(label.y - 4) +
                 "\" stroke=\"#aaa\" stroke-width=\"0.8\"/>\n";
    for (const LabelledPoint& p : chart.points)
        s += markerSvg(f, p.key, p.colour, p.marker, p.x, p.y, pointTitle(p.label, chart.axes, p.x, p.y));
    for (const PlacedLabel& label : labels)
        s += "<text class=\"point-label\" x=\"" + number(label.x) + "\" y=\"" + number(label.y) + "\"" +
             (label.endAnchored ? " text-anchor=\"end\"" : "") + ">" + escapeHtml(label.text) + "</text>\n";
    return s + "</svg>\n";
}
