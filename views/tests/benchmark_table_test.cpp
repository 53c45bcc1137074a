// The data set's means: dense measures weighted by pixel, PSNR over all
// pairs; and the report's benchmark part shows the same cells.
#include "report/benchmark_table.h"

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
    ASSERT_EQ(cells.size(), benchmarkHeader().size());
    EXPECT_EQ(cells[0], "mean");
    EXPECT_EQ(cells[3], "2.800"); // EPE
    EXPECT_EQ(cells[5], "0.0");   // Fl-all: 3 px is not above 3
    EXPECT_EQ(cells[7], "10.0");  // px3: only the 100 pixels at 1 px
    EXPECT_EQ(cells[12], "37.50"); // PSNR
    const std::string html = benchmarkSection(rows);
    EXPECT_NE(html.find("<td>2.800</td>"), std::string::npos);
    EXPECT_NE(html.find("data-chart=\"epe-time\""), std::string::npos);
    // The chart sets each method's quality against its search alone.
    EXPECT_NE(html.find("data-series=\"es\" data-x=\"0.4375\" data-y=\"2.8\""), std::string::npos);
    EXPECT_EQ(benchmarkSection({}), "");
}
