#include "report/range_chart.h"

#include "core/pass_metrics.h"
#include "report/html_text.h"
#include "report/method_style.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace {

constexpr double width = 500;
constexpr double nameColumn = 162; // names and their markers, the legend
constexpr double plotLeft = nameColumn + 8, plotRight = width - 56; // room for an outlier's value
constexpr double titleHeight = 32, rowHeight = 16, headingHeight = 18, axisHeight = 22, labelHeight = 24;

std::string number(double v) { return fmt::format("{:.1f}", v); }

// A name cut to the name column (with an ellipsis), whole where it fits.
std::string fitted(std::string name)
{
    constexpr double room = nameColumn - 28;
    if (textWidth(name) <= room) return name;
    while (!name.empty() && textWidth(name + "…") > room) {
        name.pop_back();
        while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) name.pop_back(); // whole UTF-8 characters
        if (!name.empty() && static_cast<unsigned char>(name.back()) >= 0xC0) name.pop_back();
    }
    return name + "…";
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Axis {
    double lo = 0, hi = 1, step = 1;
    bool log = false;
    double x(double v) const
    {
        const double t = log ? std::log10(std::max(v, lo) / lo) / std::log10(hi / lo) : (v - lo) / (hi - lo);
        return plotLeft + std::clamp(t, 0.0, 1.0) * (plotRight - plotLeft);
    }
    std::vector<double> ticks() const
    {
        std::vector<double> t;
        if (log) {
            for (double d = std::pow(10, std::floor(std::log10(lo))); d <= hi * 1.0001; d *= 10)
                for (double m : hi / lo > 1e3 ? std::vector<double>{1} : std::vector<double>{1, 2, 5})
                    if (m * d >= lo * 0.9999 && m * d <= hi * 1.0001) t.push_back(m * d);
            return t;
        }
        for (double v = std::ceil(lo / step - 1e-9) * step; v <= hi + step * 1e-6; v += step) t.push_back(v);
        return t;
    }
};

// The axis over some rows; clipped says which of them it leaves out.
Axis axisOver(const RangeChart& c, const std::vector<const RangeRow*>& rows, std::vector<bool>& clipped)
{
    std::vector<double> highs;
    for (const RangeRow* r : rows) highs.push_back(r->hi);
    clipped = c.clipBeyond > 0 ? outlierValues(highs, c.clipBeyond) : std::vector<bool>(rows.size(), false);
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (size_t i = 0; i < rows.size(); ++i) {
        lo = std::min({lo, rows[i]->lo, rows[i]->mean});
        if (!clipped[i]) hi = std::max({hi, rows[i]->hi, rows[i]->mean});
    }
    if (!(lo <= hi)) lo = hi = 0;
    double top = hi;
    for (const RangeRow* r : rows) top = std::max(top, r->hi);
    Axis a;
    if (c.logBeyond > 0 && lo > 0 && top > c.logBeyond * lo) {
        // Logarithmic: every value is kept, none clipped.
        std::fill(clipped.begin(), clipped.end(), false);
        hi = top;
        a.log = true;
        a.lo = std::pow(10, std::floor(std::log10(lo)));
        a.hi = std::pow(10, std::ceil(std::log10(hi)));
        return a;
    }
    if (c.fromZero) lo = std::min(lo, 0.0);
    const AxisTicks t = niceTicks(lo, hi);
    a.lo = t.lo;
    a.hi = t.hi;
    a.step = t.step;
    return a;
}

std::string axisSvg(const Axis& a, double top, double bottom, bool ticksBelow)
{
    std::string s;
    for (const double v : a.ticks()) {
        const std::string x = number(a.x(v));
        s += "<line x1=\"" + x + "\" x2=\"" + x + "\" y1=\"" + number(top) + "\" y2=\"" + number(bottom) +
             "\" stroke=\"#e4e4e4\"/>";
        if (ticksBelow)
            s += "<text class=\"tick\" x=\"" + x + "\" y=\"" + number(bottom + 14) + "\" text-anchor=\"middle\">" +
                 tickText(v, a.log ? v : a.step) + "</text>";
        s += "\n";
    }
    s += "<rect x=\"" + number(plotLeft) + "\" y=\"" + number(top) + "\" width=\"" + number(plotRight - plotLeft) +
         "\" height=\"" + number(bottom - top) + "\" fill=\"none\" stroke=\"#888\"/>\n";
    return s;
}

} // namespace

std::string rangeChartSvg(const RangeChart& c)
{
    // The families in the order of the rows.
    std::vector<std::string> families;
    for (const RangeRow& r : c.rows)
        if (std::find(families.begin(), families.end(), r.family) == families.end()) families.push_back(r.family);
    auto rowsOf = [&](const std::string& family) {
        std::vector<const RangeRow*> rows;
        for (const RangeRow& r : c.rows)
            if (family == "*" || r.family == family) rows.push_back(&r);
        return rows;
    };
    // Panels: a family of its own axis when the medians of the families'
    // means differ by more than panelsBeyond.
    double lowMedian = std::numeric_limits<double>::infinity(), highMedian = 0;
    for (const std::string& f : families) {
        std::vector<double> means;
        for (const RangeRow* r : rowsOf(f)) means.push_back(r->mean);
        const double m = median(means);
        lowMedian = std::min(lowMedian, m);
        highMedian = std::max(highMedian, m);
    }
    const bool panels = c.panelsBeyond > 0 && families.size() > 1 && lowMedian > 0 &&
                        highMedian > c.panelsBeyond * lowMedian;
    std::vector<std::string> groups = panels ? families : std::vector<std::string>{"*"};

    std::string body;
    double y = titleHeight;
    bool anyLog = false;
    for (const std::string& group : groups) {
        const std::vector<const RangeRow*> rows = rowsOf(group);
        std::vector<bool> clipped;
        const Axis axis = axisOver(c, rows, clipped);
        anyLog = anyLog || axis.log;
        const double top = y;
        std::string marks;
        for (const std::string& family : families) {
            bool headed = false;
            for (size_t i = 0; i < rows.size(); ++i) {
                const RangeRow& r = *rows[i];
                if (r.family != family) continue;
                if (!headed) {
                    marks += "<text class=\"family\" x=\"4\" y=\"" + number(y + 13) + "\" font-weight=\"600\" fill=\"#555\">" +
                             escapeHtml(familyTitle(family)) + "</text>\n";
                    y += headingHeight;
                    headed = true;
                }
                const double cy = y + rowHeight / 2;
                // The name and marker at the left: the legend entry.
                marks += "<g class=\"legend-entry\" data-legend=\"" + escapeHtml(r.key) + "\" data-colour=\"" +
                         escapeHtml(r.colour) + "\" data-marker=\"" + escapeHtml(r.marker) + "\">" +
                         markerElement(r.marker, r.colour, 16, cy, 3.5, " class=\"legend-marker\"", "") + "<text x=\"28\" y=\"" +
                         number(cy + 4) + "\">" + escapeHtml(fitted(r.name)) + "</text></g>\n";
                const double x0 = axis.x(r.lo), x1 = axis.x(r.hi);
                const std::string line = number(cy);
                marks += "<line class=\"spread\" data-of=\"" + escapeHtml(r.key) + "\" x1=\"" + number(x0) + "\" x2=\"" +
                         number(x1) + "\" y1=\"" + line + "\" y2=\"" + line + "\" stroke=\"" + escapeHtml(r.colour) +
                         "\" stroke-width=\"1.6\"/>";
                for (const double x : {x0, x1})
                    marks += "<line x1=\"" + number(x) + "\" x2=\"" + number(x) + "\" y1=\"" + number(cy - 3.5) + "\" y2=\"" +
                             number(cy + 3.5) + "\" stroke=\"" + escapeHtml(r.colour) + "\" stroke-width=\"1.2\"/>";
                const std::string title = r.name + ": mean " + formatMetric(r.mean) + c.axes.xUnit + ", pairs from " +
                                          formatMetric(r.lo) + " to " + formatMetric(r.hi) + " (" +
                                          std::to_string(r.pairs) + " pairs)";
                const bool off = clipped[i] && r.mean > axis.hi;
                const std::string data = std::string(" class=\"point") + (off ? " clipped" : "") + "\" data-series=\"" +
                                         escapeHtml(r.key) + "\" data-x=\"" + escapeHtml(formatMetric(r.mean)) +
                                         "\" data-lo=\"" + escapeHtml(formatMetric(r.lo)) + "\" data-hi=\"" +
                                         escapeHtml(formatMetric(r.hi)) + "\"";
                marks += markerElement(r.marker, r.colour, axis.x(r.mean), cy, 3.5, data,
                                       "<title>" + escapeHtml(title) + "</title>");
                if (clipped[i]) { // the line goes on: an arrow at the edge and the highest pair's value
                    marks += "<path d=\"M" + number(plotRight) + "," + line + " l-6,-3.5 v7 z\" fill=\"" + escapeHtml(r.colour) +
                             "\"/><text class=\"edge-value\" x=\"" + number(plotRight + 9) + "\" y=\"" + number(cy + 4) +
                             "\" font-size=\"11\">" + fmt::format("{:.3g}", r.hi) + "</text>";
                }
                marks += "\n";
                y += rowHeight;
            }
        }
        body += axisSvg(axis, top, y, true) + marks;
        if (axis.log && panels) // which panels are logarithmic, beside their ticks
            body += "<text class=\"axis-kind\" x=\"" + number(plotRight + 4) + "\" y=\"" + number(y + 14) +
                    "\" font-size=\"11\" fill=\"#555\">log</text>\n";
        if (panels && group != groups.back()) y += axisHeight;
    }
    const double height = y + axisHeight + labelHeight;
    const std::string label = c.axes.xLabel + (!anyLog ? "" : panels ? " (log scale where marked)" : " (log scale)");
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart range-chart\" data-chart=\"" + escapeHtml(c.axes.id) +
                    "\" data-panels=\"" + (panels ? "family" : "one") + "\" width=\"" + number(width) + "\" height=\"" +
                    number(height) + "\" viewBox=\"0 0 " + number(width) + " " + number(height) + "\" role=\"img\" aria-label=\"" +
                    escapeHtml(c.axes.title) + "\" font-family=\"Liberation Sans, Arial, sans-serif\" font-size=\"12\" fill=\"#222\">\n";
    s += "<text class=\"chart-title\" x=\"4\" y=\"20\" font-size=\"14\" font-weight=\"600\">" + escapeHtml(c.axes.title) + "</text>\n";
    s += body;
    s += "<text x=\"" + number((plotLeft + plotRight) / 2) + "\" y=\"" + number(y + axisHeight + 12) +
         "\" text-anchor=\"middle\">" + escapeHtml(label) +
         "</text>\n";
    return s + "</svg>\n";
}
