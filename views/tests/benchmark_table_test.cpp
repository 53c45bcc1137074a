// The data set's means: dense measures weighted by pixel, PSNR over all
// pairs; and the report's benchmark part shows the same cells.
#include "report/benchmark_table.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// A pass whose n pixels all have end-point error epe.
PassMetrics pass(const char* method, double psnr, double ms, int64_t n, double epe)
{
    PassMetrics p;
    p.method = method;
    p.psnr = psnr;
    p.ms = ms;
    p.searchMs = ms / 8; // the rest: loading and measuring
    p.samples = 10;
    p.points = 20;
    p.epe = epe;
    DenseQuality d;
    for (int64_t i = 0; i < n; ++i) d.region[0].add(epe, 0, 0, 0);
    d.truthPixels = d.estimated = n;
    p.dense = d;
    return p;
}

} // namespace

TEST(Benchmark, MeansWeighDensePixelsAndAveragePsnrOverAllPairs)
{
    std::vector<BenchmarkRow> rows(3);
    rows[0] = {"a", "es", "ES", {}, {}, {}};
    rows[0].figures.add(pass("es", 30, 2, 100, 1));
    rows[1] = {"a", "ds", "DS", {}, {}, {}};
    rows[1].figures.add(pass("ds", 20, 1, 100, 0.5));
    rows[2] = {"b", "es", "ES", {}, {}, {}};
    for (int i = 0; i < 3; ++i) rows[2].figures.add(pass("es", 40, 4, 300, 3));

    const std::vector<BenchmarkRow> means = benchmarkMeans(rows);
    ASSERT_EQ(means.size(), 2u);
    EXPECT_EQ(means[0].key, "es");
    EXPECT_EQ(means[1].key, "ds");
    const BenchmarkFigures& es = means[0].figures;
    EXPECT_EQ(es.pairs(), 4);
    EXPECT_DOUBLE_EQ((*es.dense)[DenseRegion::all].meanEpe(), (100 * 1.0 + 900 * 3.0) / 1000); // not (1 + 3) / 2
    EXPECT_DOUBLE_EQ(es.psnr(), (30 + 3 * 40) / 4.0);
    EXPECT_DOUBLE_EQ(es.sampledEpe(), (1 + 3 * 3) / 4.0);
    EXPECT_DOUBLE_EQ(es.msPerPair(), (2 + 3 * 4) / 4.0);
    EXPECT_DOUBLE_EQ(es.searchMsPerPair(), (2 + 3 * 4) / 32.0);
    EXPECT_DOUBLE_EQ(es.points(), 20);

    const std::vector<std::string> cells = benchmarkCells(means[0]);
    const std::vector<std::string> header = benchmarkHeader();
    ASSERT_EQ(cells.size(), header.size());
    auto cell = [&](const char* heading) { return cells.at(size_t(std::ranges::find(header, heading) - header.begin())); };
    EXPECT_EQ(cell("sequence"), "mean");
    EXPECT_EQ(cell("pairs"), "4");
    EXPECT_EQ(cell("EPE"), "2.800");
    EXPECT_EQ(cell("Fl-all"), "0.0"); // 3 px is not above 3
    EXPECT_EQ(cell("px3"), "10.0");   // only the 100 pixels at 1 px
    EXPECT_EQ(cell("PSNR"), "37.50");
    EXPECT_EQ(std::ranges::count(header, "EPE noc"), 0); // no masks: no noc/occ columns
    const std::string html = benchmarkSection(rows);
    EXPECT_NE(html.find("<td>2.800</td>"), std::string::npos);
    EXPECT_NE(html.find("data-chart=\"epe-time\""), std::string::npos);
    // The chart sets each method's quality against its search alone.
    EXPECT_NE(html.find("data-series=\"es\" data-x=\"0.4375\" data-y=\"2.8\""), std::string::npos);
    EXPECT_EQ(benchmarkSection({}), "");
}

// Families in the table's order whatever order the rows came in, within a
// family as they came; a method that covered fewer pairs than it ran over
// says so; masks add the noc/occ columns.
TEST(Benchmark, MeansGroupByFamilyAndCountTheirPairs)
{
    std::vector<BenchmarkRow> rows(4);
    rows[0] = {"a", "mine", "mine", {}, {}, {}, MethodFamily::imported, 1};
    rows[0].figures.add(pass("mine", 30, 0, 10, 0));
    rows[1] = {"a", "hs", "Horn-Schunck", {}, {}, {}, MethodFamily::dense};
    rows[1].figures.add(pass("hs", 30, 2, 10, 1));
    rows[2] = {"a", "ds", "DS", {}, {}, {}, MethodFamily::block};
    rows[2].figures.add(pass("ds", 30, 2, 10, 1));
    rows[3] = {"b", "mine", "mine", {}, {}, {}, MethodFamily::imported, 1}; // its one pair left out
    const std::vector<BenchmarkRow> means = benchmarkMeans(rows);
    ASSERT_EQ(means.size(), 3u);
    EXPECT_EQ(means[0].key, "ds");
    EXPECT_EQ(means[1].key, "hs");
    EXPECT_EQ(means[2].key, "mine");
    const std::vector<std::string> header = benchmarkHeader();
    const std::vector<std::string> cells = benchmarkCells(means[2]);
    EXPECT_EQ(cells[size_t(std::ranges::find(header, "family") - header.begin())], "imported");
    EXPECT_EQ(cells[size_t(std::ranges::find(header, "pairs") - header.begin())], "1 of 2");

    EXPECT_FALSE(benchmarkHasMasks(rows));
    rows[1].figures.dense->occlusionMask = true;
    ASSERT_TRUE(benchmarkHasMasks(rows));
    const std::vector<std::string> masked = benchmarkHeader(true);
    for (const char* heading : {"EPE noc", "EPE occ", "Fl noc", "Fl occ"}) EXPECT_EQ(std::ranges::count(masked, heading), 1);
    EXPECT_EQ(benchmarkCells(means[0], true).size(), masked.size());
    // The heading states the averaging and every figure's rounding and unit.
    const std::vector<std::string> heading = benchmarkHeading(rows);
    const std::string all = heading[0] + heading[1] + heading[2];
    EXPECT_NE(all.find("weighted by pixel (--average pixels)"), std::string::npos) << all;
    EXPECT_NE(all.find("EPE, EPE noc, EPE occ and sampled EPE in px to 3 decimals"), std::string::npos) << all;
    EXPECT_NE(all.find("AE in degrees to 2 decimals"), std::string::npos) << all;
}
