#include "report/method_style.h"

#include "report/html_text.h"

#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <string_view>

#include <fmt/format.h>

namespace {

struct StyleRow {
    const char* key; // the method the row belongs to; "" for a spare row
    const char* colour;
    const char* shape; // the family's fill is added (familyTable)
};

// Twenty-nine colours; within a family every shape differs, and the fill
// tells the families apart. The spare rows serve methods the table does not
// name (imported results).
constexpr std::array<StyleRow, 29> rows{{
    {"ntss", "#0072B2", "circle"},
    {"tss", "#E69F00", "square"},
    {"full", "#009E73", "triangle"},
    {"flow", "#D55E00", "diamond"},
    {"es", "#000000", "star"},
    {"block-tss", "#56B4E9", "circle"},
    {"block-ntss", "#CC79A7", "square"},
    {"ses", "#332288", "triangle"},
    {"4ss", "#117733", "diamond"},
    {"ds", "#882255", "triangle-down"},
    {"hexbs", "#44AA99", "hexagon"},
    {"arps", "#999933", "triangle-left"},
    {"epzs", "#AA4499", "pentagon"},
    {"umh", "#CC6677", "triangle-right"},
    {"tdls", "#6F5B00", "thick-plus"},
    {"hs", "#EE3377", "hexagon"},
    {"hs-pyramid", "#33BBEE", "star"},
    {"dis-ultrafast", "#004488", "triangle-left"},
    {"dis-fast", "#DDAA33", "triangle-right"},
    {"dis-medium", "#7F3C8D", "triangle-down"},
    {"farneback", "#A6761D", "square"},
    {"pyrlk", "#3969AC", "circle"},
    {"codec", "#B15928", "diamond"},
    {"", "#777777", "circle"},
    {"", "#E7298A", "square"},
    {"", "#66A61E", "triangle"},
    {"", "#1B9E77", "diamond"},
    {"", "#E6AB02", "pentagon"},
    {"", "#7570B3", "hexagon"},
}};

const std::vector<MethodFamilyRow> families{
    {"pixel", "pixel methods", ""},   {"block", "block searches", "-open"}, {"dense", "dense flow", "-tint"},
    {"codec", "codec vectors", "-bold"}, {"imported", "imported results", "-dot"},
};

// The marker suffix of a family; an unnamed family as the row's dash says.
const char* fillOf(const StyledMethod& m)
{
    const std::string family = m.family.empty() ? (m.dashed ? "pixel" : "block") : m.family;
    for (const MethodFamilyRow& f : families)
        if (family == f.key) return f.fill;
    return "-dot";
}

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

const std::vector<MethodFamilyRow>& familyTable() { return families; }

size_t familyRank(const std::string& family)
{
    for (size_t i = 0; i < families.size(); ++i)
        if (family == families[i].key) return i;
    return families.size();
}

std::string familyTitle(const std::string& family)
{
    const size_t rank = familyRank(family);
    return rank < families.size() ? families[rank].title : family;
}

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
        styles.push_back({row.colour, std::string(row.shape) + fillOf(methods[m]), methods[m].dashed});
    }
    return styles;
}

std::string markerElement(const std::string& marker, const std::string& colour, double cx, double cy, double r,
                          const std::string& attributes, const std::string& child)
{
    // The family's fill after the shape's name (familyTable).
    static const std::array<std::pair<std::string_view, std::string_view>, 4> fills{{
        {"-open", " fill=\"#fff\" stroke=\"C\" stroke-width=\"1.6\""},
        {"-tint", " fill=\"C\" fill-opacity=\"0.35\" stroke=\"C\" stroke-width=\"1.4\""},
        {"-bold", " fill=\"#fff\" stroke=\"C\" stroke-width=\"2.6\""},
        {"-dot", " fill=\"#fff\" stroke=\"C\" stroke-width=\"1.5\" stroke-dasharray=\"1.5 1.2\""},
    }};
    std::string shape = marker;
    std::string paint = " fill=\"C\" stroke=\"C\" stroke-width=\"0.5\"";
    for (const auto& [suffix, p] : fills)
        if (marker.size() > suffix.size() && marker.ends_with(suffix)) {
            shape = marker.substr(0, marker.size() - suffix.size());
            paint = p;
        }
    const std::string c = escapeHtml(colour);
    for (size_t at; (at = paint.find("\"C\"")) != std::string::npos;) paint.replace(at, 3, "\"" + c + "\"");
    const std::string attrs = attributes + " data-marker=\"" + escapeHtml(marker) + "\" data-colour=\"" + c + "\"";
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
    if (shape == "thick-plus") { // a filled Greek cross
        const double a = r * 1.3, b = r * 0.45;
        std::string points;
        const double xy[][2] = {{-b, -a}, {b, -a}, {b, -b}, {a, -b}, {a, b}, {b, b},
                                {b, a}, {-b, a}, {-b, b}, {-a, b}, {-a, -b}, {-b, -b}};
        for (const auto& p : xy) points += (points.empty() ? "" : " ") + number(cx + p[0]) + "," + number(cy + p[1]);
        return poly(points);
    }
    // Strokes only: a plus or a cross.
    const double a = r * 1.3, turn = shape == "cross" ? pi / 4 : 0;
    std::string d;
    for (int i = 0; i < 2; ++i) {
        const double angle = turn + i * pi / 2;
        d += "M" + number(cx - a * std::cos(angle)) + "," + number(cy - a * std::sin(angle)) + " L" +
             number(cx + a * std::cos(angle)) + "," + number(cy + a * std::sin(angle)) + " ";
    }
    return "<path" + attrs + " d=\"" + d + "\" fill=\"none\" stroke=\"" + c + "\" stroke-width=\"2.2\">" + child +
           "</path>\n";
}
