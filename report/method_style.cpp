#include "report/method_style.h"

#include "report/html_text.h"

#include <array>
#include <cmath>
#include <numbers>
#include <set>

#include <fmt/format.h>

namespace {

struct StyleRow {
    const char* key; // the method the row belongs to; "" for a spare row
    const char* colour;
    const char* marker;
};

// Twenty-four colours, twenty-three shapes: filled shapes, their open
// forms, then strokes only; the dense flow methods' shapes after the block
// searches', the codec's vectors' last (the spare row repeats it).
constexpr std::array<StyleRow, 24> rows{{
    {"ntss", "#0072B2", "circle"},
    {"tss", "#E69F00", "square"},
    {"full", "#009E73", "triangle"},
    {"flow", "#D55E00", "diamond"},
    {"es", "#000000", "triangle-down"},
    {"block-tss", "#56B4E9", "circle-open"},
    {"block-ntss", "#CC79A7", "square-open"},
    {"ses", "#332288", "triangle-open"},
    {"4ss", "#117733", "diamond-open"},
    {"ds", "#882255", "triangle-down-open"},
    {"hexbs", "#44AA99", "plus"},
    {"arps", "#999933", "cross"},
    {"epzs", "#AA4499", "star"},
    {"umh", "#CC6677", "pentagon"},
    {"tdls", "#6F5B00", "hexagon"},
    {"hs", "#EE3377", "hexagon-open"},
    {"hs-pyramid", "#33BBEE", "star-open"},
    {"dis-ultrafast", "#004488", "triangle-left"},
    {"dis-fast", "#DDAA33", "triangle-right"},
    {"dis-medium", "#7F3C8D", "triangle-left-open"},
    {"farneback", "#A6761D", "triangle-right-open"},
    {"pyrlk", "#3969AC", "asterisk"},
    {"codec", "#BB5566", "pentagon-open"},
    {"", "#777777", "pentagon-open"},
}};

std::string number(double v)
{
    return fmt::format("{:.2f}", v);
}

// The points of a regular n-gon of radius r, the first at angle start.
std::string polygon(int n, double cx, double cy, double r, double start, double inner = 0)
{
    std::string points;
    const int corners = inner > 0 ? 2 * n : n;
    for (int i = 0; i < corners; ++i) {
        const double a = start + 2 * std::numbers::pi * i / corners;
        const double radius = inner > 0 && i % 2 ? inner : r;
        points += (i ? " " : "") + number(cx + radius * std::cos(a)) + "," + number(cy + radius * std::sin(a));
    }
    return points;
}

} // namespace

const size_t styleRows = rows.size();

std::vector<MethodStyle> methodStyles(const std::vector<StyledMethod>& methods)
{
    std::set<size_t> held;
    std::vector<int> chosen(methods.size(), -1);
    for (size_t m = 0; m < methods.size(); ++m)
        for (size_t r = 0; r < rows.size(); ++r)
            if (methods[m].key == rows[r].key && !held.count(r)) {
                chosen[m] = int(r);
                held.insert(r);
                break;
            }
    std::vector<MethodStyle> styles;
    size_t spare = 0;
    for (size_t m = 0; m < methods.size(); ++m) {
        if (chosen[m] < 0) {
            while (spare < rows.size() && held.count(spare)) ++spare;
            chosen[m] = int(spare < rows.size() ? spare : m % rows.size());
            held.insert(spare);
        }
        const StyleRow& row = rows[size_t(chosen[m])];
        styles.push_back({row.colour, row.marker, methods[m].dashed});
    }
    return styles;
}

std::string markerElement(const std::string& marker, const std::string& colour, double cx, double cy, double r,
                          const std::string& attributes, const std::string& child)
{
    const bool open = marker.size() > 5 && marker.compare(marker.size() - 5, 5, "-open") == 0;
    const std::string shape = open ? marker.substr(0, marker.size() - 5) : marker;
    const std::string c = escapeHtml(colour);
    const std::string paint = open ? " fill=\"#fff\" stroke=\"" + c + "\" stroke-width=\"1.6\""
                                   : " fill=\"" + c + "\" stroke=\"" + c + "\" stroke-width=\"0.5\"";
    const std::string attrs = attributes + " data-marker=\"" + escapeHtml(marker) + "\"";
    const double pi = std::numbers::pi;
    auto poly = [&](const std::string& points) {
        return "<polygon" + attrs + " points=\"" + points + "\"" + paint + ">" + child + "</polygon>\n";
    };
    if (shape == "circle")
        return "<circle" + attrs + " cx=\"" + number(cx) + "\" cy=\"" + number(cy) + "\" r=\"" + number(r) + "\"" +
               paint + ">" + child + "</circle>\n";
    if (shape == "square") return poly(polygon(4, cx, cy, r * 1.2, pi / 4));
    if (shape == "diamond") return poly(polygon(4, cx, cy, r * 1.3, 0));
    if (shape == "triangle") return poly(polygon(3, cx, cy, r * 1.35, -pi / 2));
    if (shape == "triangle-down") return poly(polygon(3, cx, cy, r * 1.35, pi / 2));
    if (shape == "triangle-left") return poly(polygon(3, cx, cy, r * 1.35, pi));
    if (shape == "triangle-right") return poly(polygon(3, cx, cy, r * 1.35, 0));
    if (shape == "pentagon") return poly(polygon(5, cx, cy, r * 1.25, -pi / 2));
    if (shape == "hexagon") return poly(polygon(6, cx, cy, r * 1.2, 0));
    if (shape == "star") return poly(polygon(5, cx, cy, r * 1.6, -pi / 2, r * 0.7));
    // Strokes only: a plus, a cross or an asterisk (three strokes).
    const double a = r * 1.3, turn = shape == "cross" ? pi / 4 : shape == "asterisk" ? pi / 2 : 0;
    const int strokes = shape == "asterisk" ? 3 : 2;
    std::string d;
    for (int i = 0; i < strokes; ++i) {
        const double angle = turn + i * pi / strokes;
        d += "M" + number(cx - a * std::cos(angle)) + "," + number(cy - a * std::sin(angle)) + " L" +
             number(cx + a * std::cos(angle)) + "," + number(cy + a * std::sin(angle)) + " ";
    }
    return "<path" + attrs + " d=\"" + d + "\" fill=\"none\" stroke=\"" + c + "\" stroke-width=\"2.2\">" + child +
           "</path>\n";
}
