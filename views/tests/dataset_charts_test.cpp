// A data set's charts: a row per method, grouped by family, with its mean
// and the spread of its pairs; the axis rules of report/range_chart.h.
#include "report/dataset_charts.h"
#include "report/range_chart.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

PassMetrics pair(const char* method, double psnr, double zero, double points, double epe)
{
    PassMetrics p;
    p.method = method;
    p.psnr = psnr;
    p.psnrZero = zero;
    p.samples = 10;
    p.points = points;
    DenseQuality d;
    for (int i = 0; i < 100; ++i) d.region[0].add(epe, 0, 0, 0);
    d.truthPixels = d.estimated = 100;
    p.dense = d;
    return p;
}

std::vector<std::string> csvLines(const std::string& csv)
{
    std::vector<std::string> out;
    std::stringstream in(csv);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

} // namespace

// Two sequences, the methods given dense first: the charts hold one row per
// method, pixel methods first, each with the mean of the table and the
// lowest and highest pair.
TEST(DataSetCharts, OneRowPerMethodByFamilyWithTheSpreadOfItsPairs)
{
    std::vector<BenchmarkRow> rows;
    for (const char* seq : {"a", "b"}) {
        const bool b = seq[0] == 'b';
        rows.push_back({seq, "hs", "Horn-Schunck", {}, {}, {}, MethodFamily::dense});
        rows.back().figures.add(pair("hs", 30, 25, 0, b ? 0.5 : 1.5));
        rows.push_back({seq, "es", "ES", {}, {}, {}, MethodFamily::block});
        rows.back().figures.add(pair("es", b ? 33 : 31, 25, 200, b ? 2 : 1));
        rows.push_back({seq, "ntss", "NTSS", {}, {}, {}, MethodFamily::pixel});
        rows.back().figures.add(pair("ntss", 28, 25, 18, 3));
    }
    const std::vector<DataSetChart> charts = dataSetCharts(rows);
    const auto epe = std::find_if(charts.begin(), charts.end(), [](const DataSetChart& c) { return c.id == "ds-dense-epe"; });
    ASSERT_NE(epe, charts.end());
    EXPECT_EQ(csvLines(epe->csv), (std::vector<std::string>{"method,mean,lowest,highest,pairs", "ntss,3,3,3,2",
                                                             "es,1.5,1,2,2", "hs,1,0.5,1.5,2"}));
    const auto gain = std::find_if(charts.begin(), charts.end(), [](const DataSetChart& c) { return c.id == "ds-gain"; });
    ASSERT_NE(gain, charts.end());
    EXPECT_EQ(csvLines(gain->csv)[2], "es,7,6,8,2");
    // One marker per method, and the family headings in order.
    for (const DataSetChart& c : charts) {
        size_t markers = 0;
        for (size_t at = c.svg.find("class=\"point"); at != std::string::npos; at = c.svg.find("class=\"point", at + 1))
            ++markers;
        EXPECT_EQ(markers, csvLines(c.csv).size() - 1) << c.id;
    }
    const size_t pixel = epe->svg.find(">pixel methods<"), block = epe->svg.find(">block searches<"),
                 dense = epe->svg.find(">dense flow<");
    ASSERT_NE(dense, std::string::npos);
    EXPECT_LT(pixel, block);
    EXPECT_LT(block, dense);
}

// The axis rules: one axis, or one per family when the families' medians
// differ by more than 5 times; logarithmic beyond logBeyond; an outlier's
// line drawn to the edge with its value.
TEST(RangeChart, PanelsLogAxesAndOutliersByTheStatedRules)
{
    auto chartOf = [](std::vector<std::pair<const char*, double>> rows, double logBeyond) {
        RangeChart c;
        c.axes = {"t", "T", "x", "", "", ""};
        c.logBeyond = logBeyond;
        int i = 0;
        for (const auto& [family, mean] : rows)
            c.rows.push_back({"m" + std::to_string(i++), "M", "#000", "circle", family, mean, mean * 0.8, mean * 1.2, 2});
        return rangeChartSvg(c);
    };
    EXPECT_NE(chartOf({{"pixel", 10}, {"pixel", 12}, {"block", 4}, {"block", 5}}, 0).find("data-panels=\"one\""),
              std::string::npos);
    EXPECT_NE(chartOf({{"pixel", 40}, {"pixel", 50}, {"block", 4}, {"block", 5}}, 0).find("data-panels=\"family\""),
              std::string::npos);
    const std::string log = chartOf({{"block", 5}, {"block", 10}, {"block", 200}}, 20);
    EXPECT_NE(log.find("(log scale)"), std::string::npos);
    EXPECT_EQ(log.find("edge-value"), std::string::npos); // a log axis keeps every value
    const std::string clipped = chartOf({{"block", 1}, {"block", 1.5}, {"block", 2}, {"block", 2}, {"block", 2},
                                         {"block", 19.3}},
                                        0);
    EXPECT_NE(clipped.find("class=\"edge-value\""), std::string::npos);
    EXPECT_NE(clipped.find(">23.2</text>"), std::string::npos); // its highest pair, 1.2 x 19.3
    EXPECT_NE(clipped.find("class=\"point clipped\" data-series=\"m5\""), std::string::npos);
}
