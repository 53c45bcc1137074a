#include "report/method_style.h"
#include "report/svg_chart.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace {

TEST(NiceTicks, StepsOfOneTwoOrFiveRoundedOutwards)
{
    const struct {
        double lo, hi;
        bool integer;
        AxisTicks expected;
    } cases[] = {
        {0, 10, false, {0, 10, 2}},
        {28.3, 31.7, false, {28.0, 32.0, 0.5}},
        {0, 3, true, {0, 3, 1}},
        {5, 5, true, {4, 6, 1}},
        {0, 470, false, {0, 500, 100}},
    };
    for (const auto& c : cases) {
        const AxisTicks t = niceTicks(c.lo, c.hi, c.integer);
        EXPECT_DOUBLE_EQ(t.lo, c.expected.lo) << c.lo << ".." << c.hi;
        EXPECT_DOUBLE_EQ(t.hi, c.expected.hi) << c.lo << ".." << c.hi;
        EXPECT_DOUBLE_EQ(t.step, c.expected.step) << c.lo << ".." << c.hi;
    }
}

TEST(LineChartSvg, EveryPointCarriesItsFiguresAndInfinityIsPinnedToTheTop)
{
    LineChart chart;
    chart.axes = {"psnr", "Prediction PSNR", "pass", "PSNR (dB)", "", " dB"};
    chart.series = {{"ntss", "NTSS", "#1f77b4", {{0, 30.5}, {1, std::numeric_limits<double>::infinity()}}}};
    const std::string svg = lineChartSvg(chart);
    EXPECT_NE(svg.find("data-chart=\"psnr\""), std::string::npos);
    EXPECT_NE(svg.find("<circle class=\"point\" data-series=\"ntss\" data-x=\"0\" data-y=\"30.5\""), std::string::npos);
    EXPECT_NE(svg.find("<path class=\"point\" data-series=\"ntss\" data-x=\"1\" data-y=\"inf\""), std::string::npos);
    EXPECT_NE(svg.find("<title>NTSS: 1, inf dB</title>"), std::string::npos);
    EXPECT_NE(svg.find(">PSNR (dB)</text>"), std::string::npos);
    EXPECT_NE(svg.find(">NTSS</text>"), std::string::npos);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
}

// Counts over decades: equal ratios stand equally far apart, with ticks at
// 1, 2 and 5 times powers of ten; a value not above 0 keeps the axis linear.
TEST(LineChartSvg, ALogAxisSpacesDecadesEvenly)
{
    const auto cy = [](const std::string& svg, const char* y) {
        const size_t at = svg.find(std::string("data-y=\"") + y + "\"");
        const size_t from = svg.find("cy=\"", at) + 4;
        return at == std::string::npos ? -1.0 : std::stod(svg.substr(from, svg.find('"', from) - from));
    };
    LineChart chart;
    chart.axes = {"points", "Search points", "pass", "points", "", " points"};
    chart.logY = true;
    chart.series = {{"es", "ES", "#000", {{0, 10}, {1, 100}, {2, 1000}}}};
    const std::string log = lineChartSvg(chart);
    EXPECT_NEAR(cy(log, "10") - cy(log, "100"), cy(log, "100") - cy(log, "1000"), 0.11);
    EXPECT_GT(cy(log, "10") - cy(log, "100"), 50);
    for (const char* tick : {">5</text>", ">20</text>", ">200</text>", ">2000</text>"})
        EXPECT_NE(log.find(tick), std::string::npos) << tick;
    chart.series[0].points[0].y = 0;
    const std::string linear = lineChartSvg(chart);
    EXPECT_NEAR(cy(linear, "0") - cy(linear, "100"), (cy(linear, "100") - cy(linear, "1000")) / 9, 0.11);
}

TEST(ScatterChartSvg, PointsAreLabelledAndTextIsEscaped)
{
    ScatterChart chart;
    chart.axes = {"cost", "Cost <and> quality", "points", "PSNR (dB)", "", " dB"};
    chart.points = {{"a&b", "A & B", "#ff7f0e", 12.5, 31}, {"c", "C", "#2ca02c", 40, 33}};
    const std::string svg = scatterChartSvg(chart);
    EXPECT_NE(svg.find("data-series=\"a&amp;b\" data-x=\"12.5\" data-y=\"31\""), std::string::npos);
    EXPECT_NE(svg.find(">A &amp; B</text>"), std::string::npos);
    EXPECT_NE(svg.find("Cost &lt;and&gt; quality"), std::string::npos);
    EXPECT_EQ(svg.find("<and>"), std::string::npos);
}

} // namespace

namespace {

// A method keeps its look whatever the other methods of a report; a method
// the table does not know takes a row no method of the report holds.
TEST(MethodStyles, KeyedByMethodWithSpareRowsForNewOnes)
{
    const std::vector<MethodStyle> alone = methodStyles({{"ds"}});
    const std::vector<MethodStyle> many = methodStyles({{"ntss", true}, {"newcomer"}, {"ds"}, {"another"}});
    EXPECT_EQ(many[2].colour, alone[0].colour);
    EXPECT_EQ(many[2].marker, alone[0].marker);
    EXPECT_TRUE(many[0].dashed);
    EXPECT_FALSE(many[2].dashed);
    std::set<std::string> colours, markers;
    for (const MethodStyle& s : many) {
        colours.insert(s.colour);
        markers.insert(s.marker);
    }
    EXPECT_EQ(colours.size(), many.size());
    EXPECT_EQ(markers.size(), many.size());
    // As many distinct looks as the table has rows.
    std::vector<StyledMethod> strangers;
    for (size_t i = 0; i < styleRows; ++i) strangers.push_back({"m" + std::to_string(i)});
    colours.clear();
    for (const MethodStyle& s : methodStyles(strangers)) colours.insert(s.colour);
    EXPECT_EQ(colours.size(), styleRows);
}

} // namespace

namespace {

// The charts' outlier rule on a table of cases: the largest values, each
// more than k times the next, at most a third of them.
TEST(OutlierValues, OnlyTheFewFarAboveTheRest)
{
    struct Case {
        std::vector<double> values;
        std::vector<bool> outliers;
    };
    const Case cases[] = {
        {{1, 2, 19.3}, {false, false, true}},                        // Optical Flow's 19.3 px against 2
        {{1, 2, 5.9}, {false, false, false}},                        // under 3 times
        {{0, 0, 5}, {false, false, false}},                          // nothing above 0 to compare with
        {{1, 1, 1, 50, 60}, {false, false, false, false, false}},    // 60 is not 3 times 50; two are too many
        {{1, 1, 1, 1, 1, 50, 60}, {false, false, false, false, false, true, true}},
        {{3, std::numeric_limits<double>::infinity(), 1, 20}, {false, false, false, true}}, // infinity is not a value
    };
    for (const Case& c : cases) EXPECT_EQ(outlierValues(c.values, 3), c.outliers) << c.values.back();
}

ScatterChart crowdedChart()
{
    ScatterChart chart;
    chart.axes = {"crowd", "Crowded", "points", "PSNR (dB)", "", " dB"};
    const char* const names[] = {"NTSS", "TSS", "Full Search", "Optical Flow", "ES", "Block TSS", "Block NTSS", "SES",
                                 "4SS", "DS", "HEXBS", "ARPS", "EPZS", "UMH", "TDLS"};
    for (int i = 0; i < 15; ++i) // eleven of them within 0.35 dB and a factor of two in cost
        chart.points.push_back({"m" + std::to_string(i), names[i], "#000", i < 4 ? 20.0 + 10 * i : 10 + i,
                                i < 4 ? 25.0 + i : 31 + 0.03 * i, "circle"});
    return chart;
}

// A crowded chart names every point once: by a label beside it or, where
// none fits, in the legend under the chart (never both, never neither).
TEST(ScatterChartSvg, EveryPointIsNamedOnceByLabelOrLegend)
{
    const ScatterChart chart = crowdedChart();
    const std::string svg = scatterChartSvg(chart);
    size_t dropped = 0;
    for (const LabelledPoint& p : chart.points) {
        const bool labelled = svg.find("class=\"point-label\"") != std::string::npos &&
                              svg.find(">" + p.label + "</text>\n") != std::string::npos &&
                              svg.find("data-legend=\"" + p.key + "\"") == std::string::npos;
        const bool inLegend = svg.find("data-legend=\"" + p.key + "\"") != std::string::npos;
        EXPECT_NE(labelled, inLegend) << p.label;
        dropped += inLegend;
    }
    EXPECT_LT(dropped, chart.points.size() / 2); // most fit beside their points
}

// The pixel methods' 25-28 dB against the block searches' 0.3 dB: a panel to
// each family over one x axis; without the rule, or with the families
// alike, one plot.
TEST(ScatterChartSvg, AFamilyGetsItsOwnPanelWhereItsRangeIsSmall)
{
    ScatterChart chart = crowdedChart();
    for (size_t i = 0; i < chart.points.size(); ++i) chart.points[i].group = i < 4 ? "pixel methods" : "block searches";
    auto count = [](const std::string& svg, const std::string& part) {
        size_t n = 0;
        for (size_t at = svg.find(part); at != std::string::npos; at = svg.find(part, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count(scatterChartSvg(chart), "<rect "), 1u);
    chart.panelsBeyond = 5;
    const std::string panels = scatterChartSvg(chart);
    EXPECT_EQ(count(panels, "<rect "), 2u);
    EXPECT_EQ(count(panels, "class=\"panel-name\""), 2u);
    EXPECT_LT(panels.find(">pixel methods<"), panels.find(">block searches<"));
    for (LabelledPoint& p : chart.points) p.y = 25 + 0.5 * double(&p - chart.points.data());
    EXPECT_EQ(count(scatterChartSvg(chart), "<rect "), 1u);
}

// An outlier does not set the axis: it is drawn at the top edge, its value in
// its label, and the axis ends near the others.
TEST(ScatterChartSvg, AnOutlierIsDrawnAtTheEdgeWithItsValue)
{
    ScatterChart chart;
    chart.axes = {"epe-time", "EPE", "ms", "EPE (px)", " ms", " px"};
    chart.yFromZero = true;
    chart.clipBeyond = 3;
    chart.points = {{"a", "A", "#000", 1, 1.5}, {"b", "B", "#111", 2, 2.1}, {"flow", "Optical Flow", "#222", 3, 19.3}};
    const std::string svg = scatterChartSvg(chart);
    EXPECT_NE(svg.find("class=\"point clipped\" data-series=\"flow\" data-x=\"3\" data-y=\"19.3\""), std::string::npos);
    EXPECT_NE(svg.find("Optical Flow (19.3 px)"), std::string::npos);
    EXPECT_EQ(svg.find(">20.0</text>"), std::string::npos);
    EXPECT_EQ(svg.find(">10.0</text>"), std::string::npos);
    EXPECT_NE(svg.find(">2.0</text>"), std::string::npos);
    chart.clipBeyond = 0;
    EXPECT_NE(scatterChartSvg(chart).find(">20</text>"), std::string::npos);
}

// Each family's markers carry its fill; every look differs over all the
// methods of today, the codec and a few imported results.
TEST(MethodStyles, TheFamilySetsTheFillAndNoTwoMethodsLookAlike)
{
    std::vector<StyledMethod> methods;
    const char* const pixel[] = {"ntss", "tss", "full", "flow"};
    const char* const block[] = {"es", "block-tss", "block-ntss", "ses", "4ss", "ds", "hexbs", "arps", "epzs", "umh", "tdls"};
    const char* const dense[] = {"hs", "hs-pyramid", "dis-ultrafast", "dis-fast", "dis-medium", "farneback", "pyrlk"};
    for (const char* k : pixel) methods.push_back({k, true, "pixel"});
    for (const char* k : block) methods.push_back({k, false, "block"});
    for (const char* k : dense) methods.push_back({k, false, "dense"});
    methods.push_back({"codec", false, "codec"});
    for (const char* k : {"raft", "pwc", "flownet"}) methods.push_back({k, false, "imported"});
    const std::vector<MethodStyle> styles = methodStyles(methods);
    std::set<std::pair<std::string, std::string>> looks;
    std::set<std::string> colours;
    for (size_t i = 0; i < methods.size(); ++i) {
        looks.insert({styles[i].colour, styles[i].marker});
        colours.insert(styles[i].colour);
        const std::string& family = methods[i].family;
        const std::string fill = familyTable()[familyRank(family)].fill;
        EXPECT_TRUE(styles[i].marker.ends_with(fill)) << methods[i].key << " " << styles[i].marker;
        if (family != "pixel") EXPECT_FALSE(fill.empty()) << family;
    }
    EXPECT_EQ(looks.size(), methods.size());
    EXPECT_EQ(colours.size(), methods.size());
    // Families in the table's order; an unknown one after them all.
    EXPECT_LT(familyRank("pixel"), familyRank("block"));
    EXPECT_LT(familyRank("dense"), familyRank("imported"));
    EXPECT_EQ(familyRank("unheard-of"), familyTable().size());
}

} // namespace
