#include "report/html_text.h"
#include "core/pass_metrics.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

TEST(FormatMetric, ShortestTextThatReadsBackAsTheSameNumber)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"}, {31.5, "31.5"}, {0.1 + 0.2, "0.30000000000000004"}, {1e-7, "1e-07"}, {12345678, "12345678"},
        {-2.25, "-2.25"}, {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatMetric(c.value), c.text);
        if (!std::isfinite(c.value)) continue;
        double back = 0;
        const std::string text = formatMetric(c.value);
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, c.value) << text;
    }
    EXPECT_EQ(formatMetric(std::optional<double>()), "");
    EXPECT_EQ(formatMetric(std::optional<double>(0.5)), "0.5");
}

TEST(MetricsCsvRow, FollowsTheHeaderWithEmptyFieldsForUnknownFigures)
{
    PassMetrics m;
    m.method = "full";
    m.pass = 3;
    m.samples = 2016;
    m.meanMotion = 1.75;
    m.psnr = std::numeric_limits<double>::infinity();
    m.psnrZero = 28.125;
    m.ms = 0.5;
    const std::string noTruth(22, ','); // the dense measures: none without truth
    // then left_out, none without pixels compared
    EXPECT_EQ(metricsRow(m), "full,3,2016,,1.75,inf,28.125,,,0.5" + noTruth + ",,1,0,");
    m.points = 24.5;
    m.epe = 0.25;
    m.outliers = 0;
    EXPECT_EQ(metricsRow(m), "full,3,2016,24.5,1.75,inf,28.125,0.25,0,0.5" + noTruth + ",,1,0,");
    m.bits = 2.75; // a block search's vectors: the last column
    EXPECT_EQ(metricsRow(m), "full,3,2016,24.5,1.75,inf,28.125,0.25,0,0.5" + noTruth + ",,1,0,2.75");
    m.bits.reset();
    m.leftOut = 0.125; // an eighth of the prediction's pixels matched outside
    // A backward field with truth and no occlusion mask: 4 pixels, EPE 0 and 2
    // (AE 0 and 45 degrees), a quarter of the frame never covered.
    DenseQuality d;
    d.backward = true;
    d.region[0].add(0, 0, 0, 0);
    d.region[0].add(0, 0, 0, 2);
    d.truthPixels = 4;
    d.estimated = 2;
    d.coveredOnce = 2, d.coveredMore = 1, d.coveredNever = 1;
    m.dense = d;
    EXPECT_EQ(metricsRow(m), "full,3,2016,24.5,1.75,inf,28.125,0.25,0,0.5,"
                             "1,31.717474411461005,0,0.5,1,1,,,,,,,,,,,,,0.5,0.5,0.25,0.25,0.125,1,0,");
    EXPECT_EQ(std::string(metricsHeader).rfind("method,pass,samples,points,mean_length,psnr,psnr_zero,epe,outliers,ms,", 0),
              0u); // the columns before the dense measures stay as they were
    // and every column before bits: a reader of the older files reads these.
    const std::string header = metricsHeader;
    EXPECT_EQ(header.substr(header.size() - 25), ",precision,search_ms,bits");
}

TEST(EscapeHtml, MarkupCharactersBecomeEntitiesAndOtherTextPasses)
{
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"a < b && c > d", "a &lt; b &amp;&amp; c &gt; d"},
        {"\"quoted\" 'single'", "&quot;quoted&quot; &#39;single&#39;"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"&amp;", "&amp;amp;"},
        {"演算法 I (0).bmp", "演算法 I (0).bmp"},
        {"tab\tand\nnewline", "tab\tand\nnewline"},
        {"bell\x07", "bell\xEF\xBF\xBD"},
        {"caf\xE9 (Latin-1)", "caf\xE9 (Latin-1)"},
    };
    for (const auto& c : cases) EXPECT_EQ(escapeHtml(c.text), c.escaped) << c.text;
}

} // namespace
