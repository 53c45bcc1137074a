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
