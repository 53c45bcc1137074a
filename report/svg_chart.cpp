/*
 * Draws the report's two kinds of chart, a line chart and a labelled scatter plot, as SVG text
 * built up in strings. Both first gather the finite range of their points, turn it into axes with
 * round ticks, and fix a Frame that maps values to pixels. The legend is counted before the
 * opening tag is written, because the tag states the picture's height. The text is then appended
 * in paint order, so whatever comes later lies on top. The scatter chart also cuts off outliers,
 * may split its groups into panels, and searches a free place for each label, sending those that
 * find none to the legend.
 */
#include "report/svg_chart.h"

#include "report/html_text.h"
#include "report/method_style.h"
#include "core/pass_metrics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace {

// Lengths are in pixels, since openSvg gives the viewBox the same size as the picture. The plot
// itself is 500 - 66 - 18 = 416 wide.
constexpr double chartWidth = 500;
constexpr double plotHeight = 230;
constexpr double marginLeft = 66, marginRight = 18, marginTop = 34;
constexpr double belowPlot = 46;      // tick labels and the x axis label
constexpr double legendColumn = 170;
// Whole columns that fit right of the left margin: (500 - 66) / 170 = 2.55, so 2. The callers
// count the legend's rows with this same number that legendSvg lays out by; if the two differed,
// the legend would run out of the picture or leave a gap.
constexpr int legendColumns = std::max(1, int((chartWidth - marginLeft) / legendColumn));
constexpr double legendRow = 18;

// Maps values to pixels for one plot. Both maps divide by the axis's extent, so hi must be above
// lo, and lo above 0 on a log axis; axisOver and logAxisOver see to both by widening a range of a
// single value.
struct Frame {
    double left, top, width, height;
    AxisTicks x, y;
    bool logX = false; // x.lo, x.hi the ends; ticks at 1, 2, 5 times powers of ten
    bool logY = false; // the same for y

    // An infinite value goes to the edge on its side. On a log axis a value below x.lo is raised
    // to it, which keeps zero and negative values out of the logarithm. Example: on a log axis
    // 10..1000 the value 100 is halfway, at 66 + 208 = 274.
    double px(double v) const
    {
        if (!std::isfinite(v)) return v > 0 ? left + width : left;
        if (logX) return left + std::log10(std::max(v, x.lo) / x.lo) / std::log10(x.hi / x.lo) * width;
        return left + (v - x.lo) / (x.hi - x.lo) * width;
    }
    // As px, but turned over: SVG's y grows downwards, so the largest value gets the smallest
    // coordinate and +inf the top edge.
    double py(double v) const
    {
        if (!std::isfinite(v)) return v > 0 ? top : top + height;
        if (logY) return top + height - std::log10(std::max(v, y.lo) / y.lo) / std::log10(y.hi / y.lo) * height;
        return top + height - (v - y.lo) / (y.hi - y.lo) * height;
    }
};

// Coordinates to a tenth of a pixel. fmt writes a decimal point whatever the locale is, which SVG
// requires.
std::string number(double v)
{
    return fmt::format("{:.1f}", v);
}

// Widens lo..hi to take in v. Callers start from lo = +inf and hi = -inf, so lo > hi afterwards
// means that no finite value was met. Infinite values are passed over, or they would leave the
// axis without a scale.
void finiteRange(double v, double& lo, double& hi)
{
    if (!std::isfinite(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
}

// The first multiple of the step at or above t.lo. The small allowance keeps a tick that rounding
// puts just below the end. With a padded axis from -2.5 and step 5 the result is 0, not -2.5.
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
    // Example from zero: 3..23 becomes 0..23, niceTicks gives 0..25 with step 5, and the padding
    // moves only the upper end, to 27.5. The ends then need not be ticks themselves, which is why
    // firstTick rounds up.
    if (padded) { // not below a zero the axis starts from
        if (!(fromZero && t.lo == 0)) t.lo -= t.step / 2;
        t.hi += t.step / 2;
    }
    return t;
}

// A logarithmic axis over lo..hi (both > 0): the ends widened to the
// 1-2-5 steps around them.
AxisTicks logAxisOver(double lo, double hi)
{
    // Covers a range without finite values as well as a lower end that has no logarithm; the axis
    // then becomes 0.5..2.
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
    // The 15 percent of room comes before the widening, so a marker does not sit on the frame.
    // Example: 20..300 becomes 17.4..345 and then 10..500. The step stays 0, so such an axis must
    // go to ticksOf with log set; the linear branch divides by the step.
    AxisTicks t{below(lo / 1.15), above(hi * 1.15), 0};
    return t;
}

// An axis's ticks: whole steps, or 1, 2, 5 times powers of ten on a log axis
// (the powers alone over more than three decades, lest labels crowd).
std::vector<double> ticksOf(const AxisTicks& t, bool log)
{
    std::vector<double> ticks;
    if (!log) {
        // The allowance at the end takes in the last tick although the repeated additions may have
        // drifted slightly past t.hi.
        for (double v = firstTick(t); v <= t.hi + t.step * 1e-6; v += t.step) ticks.push_back(v);
        return ticks;
    }
    static const std::vector<double> steps{1.0, 2.0, 5.0}, decades{1.0};
    // Starts at the power of ten at or below t.lo, so the inner test has to drop the ticks before
    // the axis begins. Example: 20..500 starts at decade 10, skips 10, and gives 20, 50, 100, 200,
    // 500.
    for (double decade = std::pow(10, std::floor(std::log10(t.lo))); decade <= t.hi; decade *= 10)
        for (double m : t.hi / t.lo > 1e3 ? decades : steps)
            if (m * decade >= t.lo * (1 - 1e-9) && m * decade <= t.hi * (1 + 1e-9)) ticks.push_back(m * decade);
    return ticks;
}

// A plot's frame, its y grid and ticks; the x ticks too unless noX.
std::string frameSvg(const Frame& f, bool noX = false)
{
    std::string s;
    s += "<rect x=\"" + number(f.left) + "\" y=\"" + number(f.top) + "\" width=\"" + number(f.width) +
         "\" height=\"" + number(f.height) + "\" fill=\"#fff\" stroke=\"#888\"/>\n";
    // On a short plot, every other tick labelled, lest their texts touch.
    const std::vector<double> yTicks = ticksOf(f.y, f.logY);
    // Linear ticks are evenly spaced, so the first two tell for the whole axis. In a 90 px panel
    // over -2.5..27.5 with step 5 they are 15 px apart, so only 0, 10 and 20 get a text; the grid
    // lines all stay. Log ticks are uneven and are not thinned here.
    const bool sparse = !f.logY && yTicks.size() > 1 && f.py(yTicks[0]) - f.py(yTicks[1]) < 18;
    for (size_t i = 0; i < yTicks.size(); ++i) {
        const double v = yTicks[i];
        const std::string y = number(f.py(v));
        s += "<line x1=\"" + number(f.left) + "\" x2=\"" + number(f.left + f.width) + "\" y1=\"" + y + "\" y2=\"" + y +
             "\" stroke=\"#e4e4e4\"/>";
        s += "<line x1=\"" + number(f.left - 4) + "\" x2=\"" + number(f.left) + "\" y1=\"" + y + "\" y2=\"" + y +
             "\" stroke=\"#888\"/>";
        if (!sparse || i % 2 == 0)
            s += "<text x=\"" + number(f.left - 7) + "\" y=\"" + number(f.py(v) + 4) + "\" text-anchor=\"end\">" +
                 tickText(v, f.logY ? v : f.y.step) + "</text>";
        s += "\n";
    }
    if (noX) return s;
    // On a log axis a tick is passed to tickText as its own step, so its decimals follow from its
    // size: 0.05 gets two, 200 none.
    for (const double v : ticksOf(f.x, f.logX)) {
        const std::string x = number(f.px(v));
        const double bottom = f.top + f.height;
        s += "<line x1=\"" + x + "\" x2=\"" + x + "\" y1=\"" + number(bottom) + "\" y2=\"" + number(bottom + 4) +
             "\" stroke=\"#888\"/>";
        s += "<text x=\"" + x + "\" y=\"" + number(bottom + 17) + "\" text-anchor=\"middle\">" +
             tickText(v, f.logX ? v : f.x.step) + "</text>\n";
    }
    return s;
}

// The title, and the axis labels of a plot from top to bottom (x under it).
std::string labelsSvg(const Frame& f, const ChartAxes& a, double top, double bottom)
{
    std::string s;
    s += "<text class=\"chart-title\" x=\"" + number(f.left) + "\" y=\"20\" font-size=\"14\" font-weight=\"600\">" +
         escapeHtml(a.title) + "</text>\n";
    s += "<text x=\"" + number(f.left + f.width / 2) + "\" y=\"" + number(bottom + 36) +
         "\" text-anchor=\"middle\">" + escapeHtml(a.xLabel) + "</text>\n";
    s += "<text transform=\"translate(16," + number((top + bottom) / 2) +
         ") rotate(-90)\" text-anchor=\"middle\">" + escapeHtml(a.yLabel) + "</text>\n";
    return s;
}

std::string axesSvg(const Frame& f, const ChartAxes& a)
{
    return labelsSvg(f, a, f.top, f.top + f.height) + frameSvg(f);
}

// One point with its values as attributes and a tooltip. A point with both values finite gets its
// series's marker; one with an infinite value gets an open triangle at the edge where px and py
// put it, so it remains visible without stretching the axis.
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
    std::string key; // the series it stands for; none: a reference line
    bool line = true; // a line through the marker (line charts)
};

// Fills the entries row by row; top is the text baseline of the first row. With two columns the
// third entry (i = 2) starts the second row, at x = 66 and y = top + 18. Lines and markers sit 4
// px above the baseline, about the middle of the letters.
std::string legendSvg(const std::vector<LegendEntry>& entries, double top)
{
    std::string s;
    const int columns = legendColumns;
    for (size_t i = 0; i < entries.size(); ++i) {
        const LegendEntry& e = entries[i];
        const double x = marginLeft + double(i % size_t(columns)) * legendColumn;
        const double y = top + double(i / size_t(columns)) * legendRow;
        s += "<g class=\"legend-entry\" data-legend=\"" + escapeHtml(e.key) + "\" data-colour=\"" + escapeHtml(e.colour) +
             "\" data-marker=\"" + escapeHtml(e.marker) + "\">";
        if (e.line)
            s += "<line class=\"legend-line\" x1=\"" + number(x) + "\" x2=\"" + number(x + 22) + "\" y1=\"" +
                 number(y - 4) + "\" y2=\"" + number(y - 4) + "\" stroke=\"" + escapeHtml(e.colour) + "\" stroke-width=\"2\"" +
                 (e.dashed ? " stroke-dasharray=\"5 3\"" : "") + "/>";
        if (!e.marker.empty())
            s += markerElement(e.marker, e.colour, x + 11, y - 4, 3.5, " class=\"legend-marker\"", "");
        s += "<text x=\"" + number(x + 28) + "\" y=\"" + number(y) + "\">" + escapeHtml(e.name) + "</text></g>\n";
    }
    return s;
}

// Writes only the opening tag; the chart functions append the closing one. The height must be
// final here, so legend rows and panels are worked out before the call.
std::string openSvg(const ChartAxes& a, double height)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" data-chart=\"" + escapeHtml(a.id) +
           "\" width=\"" + number(chartWidth) + "\" height=\"" + number(height) + "\" viewBox=\"0 0 " +
           number(chartWidth) + " " + number(height) + "\" role=\"img\" aria-label=\"" + escapeHtml(a.title) +
           "\" font-family=\"Liberation Sans, Arial, sans-serif\" font-size=\"12\" fill=\"#222\">\n";
}

std::string pointTitle(const std::string& name, const ChartAxes& a, double x, double y)
{
    return name + ": " + formatMetric(x) + a.xUnit + ", " + formatMetric(y) + a.yUnit;
}

// A rectangle in pixels. The comparisons are strict, so boxes that merely touch do not count as
// meeting.
struct Box {
    double left, top, right, bottom;
    bool meets(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

struct PlacedLabel {
    double x, y; // the text's anchor and baseline
    bool endAnchored;
    // False until a free place is found; a label still unplaced after the search is named in the
    // legend instead.
    bool placed;
    std::string text;
    double pointX, pointY; // the point it names
    bool leader;           // drawn a line further out, with a line to its point
};

constexpr double labelHeight = 12;

// x is the text's start, or its end when endAnchored; a centred label is given by its start. One
// pixel is added at each side because the width is an estimate.
Box boxOf(double x, double baseline, bool endAnchored, double width)
{
    const double left = endAnchored ? x - width : x;
    // A browser's box of a 12 px line: its ascent above the baseline, its descent below.
    return {left - 1, baseline - labelHeight, left + width + 1, baseline + 3.5};
}

// Greedy: points in order of how crowded they are (most neighbours first),
// each label at the first of its places that meets no marker, no label
// placed before it and stays inside the plot.
std::vector<PlacedLabel> placeLabels(const std::vector<Frame>& plotOf, const std::vector<LabelledPoint>& points,
                                     const std::vector<ChartPoint>& at)
{
    constexpr double markerRoom = 6;
    std::vector<Box> taken;
    // Every marker is entered before the first label is placed, the label's own marker included,
    // so no label covers a point that is handled later.
    for (const ChartPoint& p : at) taken.push_back({p.x - markerRoom, p.y - markerRoom, p.x + markerRoom, p.y + markerRoom});
    std::vector<PlacedLabel> labels;
    for (size_t i = 0; i < points.size(); ++i)
        labels.push_back({0, 0, false, false, points[i].label, at[i].x, at[i].y, false});
    // Counts the other points within 80 px across and 30 px down, about the reach of a label.
    // Crowded points choose first, while there is still room; a lone point finds a place later
    // too. The stable sort keeps equally crowded points in input order, so the same input gives
    // the same picture.
    std::vector<int> neighbours(points.size(), 0);
    for (size_t i = 0; i < at.size(); ++i)
        for (size_t j = 0; j < at.size(); ++j)
            neighbours[i] += i != j && std::abs(at[i].x - at[j].x) < 80 && std::abs(at[i].y - at[j].y) < 30;
    std::vector<size_t> order(points.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return neighbours[a] > neighbours[b]; });
    for (const size_t i : order) {
        const Frame& f = plotOf[i];
        const Box plot{f.left + 1, f.top + 1, f.left + f.width - 1, f.top + f.height - 1};
        auto inside = [&](const Box& b) {
            return b.left >= plot.left && b.right <= plot.right && b.top >= plot.top && b.bottom <= plot.bottom;
        };
        PlacedLabel& label = labels[i];
        const double w = textWidth(label.text), x = label.pointX, y = label.pointY;
        // (dx, baseline offset, end anchored, centred): right, left, above, below and the four corners.
        struct Place { double dx, dy; int anchor; }; // anchor: 0 start, 1 end, 2 middle
        const Place near[] = {{8, 4, 0},    {-8, 4, 1},  {0, -9, 2},   {0, 17, 2},
                              {6, -7, 0},   {-6, -7, 1}, {6, 15, 0},   {-6, 15, 1}};
        for (int ring = 1; ring <= 3 && !label.placed; ++ring)
            for (const Place& p : near) {
                // The second and third ring lie 12 and 24 px further out, sideways by 0.7 of that.
                // Places with dy = 4, beside the point, move only sideways, and centred ones only
                // up or down. Example: the right-hand place has dx = 8 in ring 1 and 8 + 8.4 =
                // 16.4 in ring 2.
                const double grow = ring == 1 ? 0 : (ring - 1) * labelHeight;
                const double dx = p.anchor == 2 ? 0 : p.dx + (p.dx > 0 ? grow : -grow) * 0.7;
                const double dy = p.dy + (p.dy > 4 ? grow : p.dy < 4 ? -grow : 0);
                const bool end = p.anchor == 1;
                const double tx = p.anchor == 2 ? x - w / 2 : x + dx;
                const Box b = boxOf(tx, y + dy, end, w);
                if (!inside(b)) continue;
                if (std::any_of(taken.begin(), taken.end(), [&](const Box& t) { return t.meets(b); })) continue;
                // Later labels must keep clear of this one. A placed label is not moved again, so
                // the order of the loop decides who gives way.
                taken.push_back(b);
                label = {end ? x + dx : tx, y + dy, end, true, label.text, x, y, ring > 1};
                break;
            }
    }
    return labels;
}

} // namespace

// As many decimals as the step needs: 0.2 gives one, 0.05 two, 5 none. The 1e-9 guards against a
// logarithm that falls just short of a whole number, which would add a decimal. Values that are
// zero but for rounding, and -0, are written as plain 0.
std::string tickText(double value, double step)
{
    const int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    return fmt::format("{:.{}f}", std::abs(value) < step * 1e-9 ? 0.0 : value, decimals);
}

// Widens lo..hi to multiples of a step that is 1, 2 or 5 times a power of ten, close to a fifth of
// the range. Example: 0..23 gives a rough step of 4.6, so 5, and the axis 0..25. Ends in the wrong
// order are swapped.
AxisTicks niceTicks(double lo, double hi, bool integer)
{
    if (!(lo <= hi)) std::swap(lo, hi);
    // A single value, or a range lost in rounding, would give a step of zero. It gets room on both
    // sides: 10 becomes 9.5..10.5, and then 9.4..10.6 with step 0.2.
    if (hi - lo < std::abs(hi) * 1e-9 || hi == lo) {
        const double pad = integer ? 1 : std::max(std::abs(lo) * 0.05, 0.5);
        lo -= pad;
        hi += pad;
    }
    const double rough = (hi - lo) / 5;
    const double magnitude = std::pow(10, std::floor(std::log10(rough)));
    const double norm = rough / magnitude;
    double step = (norm < 1.5 ? 1 : norm < 3 ? 2 : norm < 7 ? 5 : 10) * magnitude;
    // Counts have no ticks between whole numbers: a step of 0.5 or less becomes 1.
    if (integer) step = std::max(1.0, std::round(step));
    return {std::floor(lo / step) * step, std::ceil(hi / step) * step, step};
}

// The reference counts towards the axes like a series, so that it stays inside the frame, and is
// drawn before the series, so that it lies under them.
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
    // One finite value at or below zero, in a series or the reference, turns the whole chart back
    // to a linear axis, as it has no place on a logarithmic one.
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
    // Rounded up: 5 entries in 2 columns take 3 rows, which makes the picture 34 + 230 + 46 + 54 +
    // 6 = 370 px high.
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
        // Sorts a copy by x, so the line runs from left to right whatever order the passes came
        // in; points at the same x keep theirs.
        std::stable_sort(points.begin(), points.end(), [](const ChartPoint& a, const ChartPoint& b) { return a.x < b.x; });
        std::string path;
        bool pen = false;
        for (const ChartPoint& p : points) {
            // A value that is not finite lifts the pen, and the next finite point starts a new
            // stretch with M, so no line bridges the gap. The point itself still gets its marker
            // from markerSvg.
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
        legend.push_back({series.name, series.colour, series.marker, series.dashed, series.key, true});
    }
    if (!chart.reference.empty()) legend.push_back({chart.referenceName, "#888", "", true, "", true});
    s += legendSvg(legend, marginTop + plotHeight + belowPlot + 12);
    return s + "</svg>\n";
}

// Looks from the largest value down for a gap where a value is more than k times the next one;
// everything above the last such gap is an outlier. Example with k = 3: 100, 90, 10, 9, 8, 7 has
// its gap at 90 against 10, so 100 and 90 are marked.
std::vector<bool> outlierValues(const std::vector<double>& values, double k)
{
    std::vector<size_t> order;
    for (size_t i = 0; i < values.size(); ++i)
        if (std::isfinite(values[i])) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] > values[b]; });
    std::vector<bool> out(values.size(), false);
    size_t cut = 0; // the values before order[cut] are outliers
    // At most a third of the finite values can be cut, so fewer than three values have no
    // outliers. The smaller value must be positive, since a ratio to zero or below says nothing.
    for (size_t j = 1; j < order.size() && j <= order.size() / 3; ++j)
        if (values[order[j]] > 0 && values[order[j - 1]] > k * values[order[j]]) cut = j;
    for (size_t j = 0; j < cut; ++j) out[order[j]] = true;
    return out;
}

// An estimate, as no font is at hand while the page is written; placeLabels relies on it to keep
// texts apart. A character of several UTF-8 bytes counts once, by its first byte. Example: "NTSS"
// is 4 x 8.7 = 34.8, so 35.
double textWidth(const std::string& text)
{
    // Liberation Sans's advances at 12 px, by kind of character, rounded up.
    double w = 0;
    for (const unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue; // a UTF-8 continuation byte
        if (c == 'M' || c == 'W' || c == 'm' || c == 'w') w += 10.2;
        else if (std::isupper(c)) w += 8.7;
        else if (c == 'i' || c == 'l' || c == 'j' || c == '.' || c == ',' || c == ' ' || c == '\'') w += 3.4;
        else if (c == 'f' || c == 't' || c == 'r' || c == '(' || c == ')' || c == '-') w += 4.1;
        else w += 6.8;
    }
    return std::ceil(w);
}

// The steps build on each other: outliers are set aside before the ranges, the ranges decide on
// panels, the panels give the frames, and only with points in pixels can labels be placed. The
// labels left over then fix the legend and the height.
std::string scatterChartSvg(const ScatterChart& chart)
{
    std::vector<double> ys;
    for (const LabelledPoint& p : chart.points) ys.push_back(p.y);
    const std::vector<bool> clipped =
        chart.clipBeyond > 0 ? outlierValues(ys, chart.clipBeyond) : std::vector<bool>(ys.size(), false);
    double xlo = std::numeric_limits<double>::infinity(), xhi = -xlo, ylo = xlo, yhi = -xlo;
    for (size_t i = 0; i < chart.points.size(); ++i) {
        finiteRange(chart.points[i].x, xlo, xhi);
        // An outlier is left out of the y range only; its x still counts, since its triangle
        // stands at its true x.
        if (!clipped[i]) finiteRange(chart.points[i].y, ylo, yhi);
    }
    // The groups, in the order of their first points, and whether each has
    // a panel of its own.
    std::vector<std::string> groups;
    std::vector<size_t> groupOf;
    for (const LabelledPoint& p : chart.points) {
        auto at = std::find(groups.begin(), groups.end(), p.group);
        if (at == groups.end()) at = groups.insert(groups.end(), p.group);
        groupOf.push_back(size_t(at - groups.begin()));
    }
    // The range of a group's finite points that are not clipped, and their number. With none, lo
    // stays above hi, which axisOver accepts.
    auto yRange = [&](size_t group, double& lo, double& hi) {
        lo = std::numeric_limits<double>::infinity(), hi = -lo;
        int n = 0;
        for (size_t i = 0; i < chart.points.size(); ++i)
            if (!clipped[i] && (group == groups.size() || groupOf[i] == group) && std::isfinite(chart.points[i].y)) {
                finiteRange(chart.points[i].y, lo, hi);
                ++n;
            }
        return n;
    };
    bool panels = false;
    if (chart.panelsBeyond > 0 && groups.size() > 1)
        for (size_t g = 0; g < groups.size(); ++g) {
            double lo, hi;
            // One group of three or more points squeezed into a small part of the common range is
            // enough to give every group a panel. Example with panelsBeyond = 4: a group over
            // 30..33 in a chart over 20..40 has 3 x 4 = 12 < 20.
            if (yRange(g, lo, hi) >= 3 && (hi - lo) * chart.panelsBeyond < yhi - ylo) panels = true;
        }
    constexpr double panelGap = 22;
    const size_t panelCount = panels ? groups.size() : 1;
    // Panels share the room by their points (at least 90 px each), as their labels need it.
    const double room = plotHeight + 80 - panelGap * double(panelCount - 1);
    const AxisTicks xAxis = chart.logX ? logAxisOver(xlo, xhi) : axisOver(xlo, xhi, false, chart.xFromZero, true);
    std::vector<Frame> frames;
    double top = marginTop;
    for (size_t g = 0; g < panelCount; ++g) {
        double lo = ylo, hi = yhi;
        const int n = panels ? yRange(g, lo, hi) : 0;
        // Example: two panels share 310 - 22 = 288 px; with 4 and 2 of 6 points they get 192 and
        // 96. A panel with 1 of 6 would get 48 and is raised to 90, so the stack may outgrow the
        // room; the picture's height follows from the last frame.
        const double height =
            panels ? std::max(90.0, room * double(n) / double(std::max<size_t>(1, chart.points.size()))) : plotHeight;
        frames.push_back({marginLeft, top, chartWidth - marginLeft - marginRight, height, xAxis,
                          axisOver(lo, hi, false, chart.yFromZero, true), chart.logX});
        top += height + panelGap;
    }
    std::vector<Frame> plotOf;
    for (size_t i = 0; i < chart.points.size(); ++i) plotOf.push_back(frames[panels ? groupOf[i] : 0]);
    const double plotsBottom = frames.back().top + frames.back().height;
    // The points as drawn: an outlier at the top edge, named with its value.
    std::vector<LabelledPoint> points = chart.points;
    // The positions as drawn, which placeLabels must work from: a clipped point's true y would lie
    // far outside its frame.
    std::vector<ChartPoint> at;
    for (size_t i = 0; i < points.size(); ++i) {
        const Frame& f = plotOf[i];
        if (clipped[i]) points[i].label += fmt::format(" ({:.3g}{})", points[i].y, chart.axes.yUnit);
        // An outlier's triangle hangs from the top edge: its centre 4 px below.
        at.push_back({f.px(points[i].x), clipped[i] ? f.top + 4 : f.py(points[i].y)});
    }
    const std::vector<PlacedLabel> labels = placeLabels(plotOf, points, at);
    std::vector<LegendEntry> legend;
    for (size_t i = 0; i < points.size(); ++i)
        if (!labels[i].placed) legend.push_back({points[i].label, points[i].colour, points[i].marker, false, points[i].key, false});
    const size_t legendRows = (legend.size() + size_t(legendColumns) - 1) / size_t(legendColumns);
    const double height = plotsBottom + belowPlot + 6 + (legend.empty() ? 0 : double(legendRows) * legendRow + 8);
    std::string s = openSvg(chart.axes, height) + labelsSvg(frames.front(), chart.axes, marginTop, plotsBottom);
    for (size_t g = 0; g < frames.size(); ++g) {
        // The panels share one x axis, so only the lowest one writes its ticks.
        s += frameSvg(frames[g], g + 1 < frames.size());
        if (panels) // the panel's name over its top right corner
            s += "<text class=\"panel-name\" x=\"" + number(frames[g].left + frames[g].width) + "\" y=\"" +
                 number(frames[g].top - 5) + "\" text-anchor=\"end\" font-size=\"11\" fill=\"#555\">" +
                 escapeHtml(groups[g]) + "</text>\n";
    }
    // A label a line further out gets a leader line, under the markers.
    for (const PlacedLabel& label : labels)
        if (label.placed && label.leader)
            s += "<line class=\"leader\" x1=\"" + number(label.pointX) + "\" y1=\"" + number(label.pointY) + "\" x2=\"" +
                 number(label.endAnchored ? label.x + 2 : label.x - 2) + "\" y2=\"" + number(label.y - 4) +
                 "\" stroke=\"#aaa\" stroke-width=\"0.8\"/>\n";
    for (size_t i = 0; i < points.size(); ++i) {
        const LabelledPoint& p = chart.points[i];
        // The tooltip uses the label with the value added for an outlier, while the marker's place
        // and attributes come from the unchanged point.
        const std::string title = pointTitle(points[i].label, chart.axes, p.x, p.y);
        if (!clipped[i]) {
            s += markerSvg(plotOf[i], p.key, p.colour, p.marker, p.x, p.y, title);
            continue;
        }
        // Off the axis: an open triangle pointing up at the top edge, in the
        // method's colour, with its marker kind and true value.
        const std::string data = " class=\"point clipped\" data-series=\"" + escapeHtml(p.key) + "\" data-x=\"" +
                                 escapeHtml(formatMetric(p.x)) + "\" data-y=\"" + escapeHtml(formatMetric(p.y)) +
                                 "\" data-marker=\"" + escapeHtml(p.marker) + "\" data-colour=\"" + escapeHtml(p.colour) + "\"";
        s += "<path" + data + " d=\"M" + number(at[i].x) + "," + number(plotOf[i].top) + " l-5,8 h10 z\" fill=\"#fff\" stroke=\"" +
             escapeHtml(p.colour) + "\" stroke-width=\"1.5\"><title>" + escapeHtml(title) + "</title></path>\n";
    }
    // The texts come last, above grid, leader lines and markers.
    for (const PlacedLabel& label : labels)
        if (label.placed)
            s += "<text class=\"point-label\" x=\"" + number(label.x) + "\" y=\"" + number(label.y) + "\"" +
                 (label.endAnchored ? " text-anchor=\"end\"" : "") + ">" + escapeHtml(label.text) + "</text>\n";
    if (!legend.empty()) s += legendSvg(legend, plotsBottom + belowPlot + 14);
    return s + "</svg>\n";
}
