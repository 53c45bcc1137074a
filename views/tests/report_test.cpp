#include "core/pass_metrics.h"
#include "report/report_pictures.h"
#include "core/run_means.h"
#include "report/report_writer.h"
#include "panel/vector_panel.h"
#include "views/epe_map_view.h"
#include "views/flow_colour.h"
#include "views/prediction_error_view.h"
#include "views/vectors_on_frame_view.h"
#include "views/view_colours.h"

#include "core/exceptions.h"
#include "field_builders.h"
#include "report_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

struct PlottedPoint {
    std::string series, x, y;
    bool operator==(const PlottedPoint&) const = default;
};

std::ostream& operator<<(std::ostream& os, const PlottedPoint& p)
{
    return os << p.series << " (" << p.x << ", " << p.y << ")";
}

// The values of every name="..." in text, in order.
std::vector<std::string> attributeValues(const std::string& text, const std::string& name)
{
    const std::string opening = " " + name + "=\"";
    std::vector<std::string> values;
    for (size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at + 1)) {
        const size_t from = at + opening.size();
        values.push_back(text.substr(from, text.find('"', from) - from));
    }
    return values;
}

// The markers of the chart data-chart="id", in page order.
std::vector<PlottedPoint> plotted(const std::string& html, const std::string& id)
{
    const size_t start = html.find("data-chart=\"" + id + "\"");
    if (start == std::string::npos) return {};
    const std::string svg = html.substr(start, html.find("</svg>", start) - start);
    const std::vector<std::string> series = attributeValues(svg, "data-series");
    const std::vector<std::string> xs = attributeValues(svg, "data-x");
    const std::vector<std::string> ys = attributeValues(svg, "data-y");
    EXPECT_EQ(series.size(), xs.size());
    EXPECT_EQ(series.size(), ys.size());
    std::vector<PlottedPoint> points;
    for (size_t i = 0; i < std::min({series.size(), xs.size(), ys.size()}); ++i) points.push_back({series[i], xs[i], ys[i]});
    return points;
}

std::vector<std::string> csvFields(const std::string& row)
{
    std::vector<std::string> fields;
    std::stringstream in(row);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    if (!row.empty() && row.back() == ',') fields.emplace_back();
    return fields;
}

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

double parsed(const std::string& text)
{
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
    return value;
}

// Which --metrics column each per-pass chart plots.
const std::pair<const char*, size_t> chartColumns[] = {{"points", 3}, {"psnr", 5}, {"epe", 7}};

TEST(Report, ChartsPlotExactlyTheFiguresOfTheMetricsCsv)
{
    const ReportInput in = sampleReportInput();
    const std::string html = reportHtml(in);
    for (const auto& [chart, column] : chartColumns) {
        SCOPED_TRACE(chart);
        std::vector<PlottedPoint> expected;
        for (const ReportMethod& m : in.methods)
            for (const PassMetrics& p : m.passes) {
                const std::vector<std::string> row = csvFields(metricsRow(p));
                if (!row[column].empty()) expected.push_back({row[0], row[1], row[column]});
            }
        EXPECT_EQ(plotted(html, chart), expected);
    }
    // The figures themselves read back as the very doubles of the input.
    const std::vector<PlottedPoint> psnr = plotted(html, "psnr");
    ASSERT_EQ(psnr.size(), 6u);
    EXPECT_EQ(parsed(psnr[0].y), in.methods[0].passes[0].psnr);
    EXPECT_EQ(parsed(psnr[1].y), 31.123456789012345);
    EXPECT_EQ(psnr[4].y, "inf");
    EXPECT_EQ(parsed(plotted(html, "points")[1].y), 1e-7);
}

TEST(Report, EveryPassRowIsListedAsTheMetricsCsvWritesIt)
{
    const ReportInput in = sampleReportInput();
    const std::string html = reportHtml(in);
    const std::vector<std::string> rows = attributeValues(html, "data-csv");
    std::vector<std::string> expected;
    for (const ReportMethod& m : in.methods)
        for (const PassMetrics& p : m.passes) expected.push_back(metricsRow(p));
    EXPECT_EQ(rows, expected);
}

TEST(Report, CostAgainstQualityPlotsEachMethodsMeans)
{
    const ReportInput in = sampleReportInput();
    const std::vector<PlottedPoint> points = plotted(reportHtml(in), "cost-quality");
    // Only NTSS counts search points.
    ASSERT_EQ(points.size(), 1u);
    const auto& passes = in.methods[0].passes;
    double weighted = 0, samples = 0, psnr = 0;
    for (const PassMetrics& p : passes) {
        weighted += *p.points * double(p.samples);
        samples += double(p.samples);
        psnr += p.psnr;
    }
    EXPECT_EQ(points[0], (PlottedPoint{"ntss", formatMetric(weighted / samples), formatMetric(psnr / 3)}));
    EXPECT_EQ(runMeans(in.methods[1].passes).psnr, std::numeric_limits<double>::infinity());
    EXPECT_FALSE(runMeans(in.methods[1].passes).points);
}

TEST(Report, WithoutTruthThereIsNoEndPointErrorChart)
{
    ReportInput in = sampleReportInput();
    for (ReportMethod& m : in.methods)
        for (PassMetrics& p : m.passes) p.epe.reset();
    const std::string html = reportHtml(in);
    EXPECT_EQ(html.find("data-chart=\"epe\""), std::string::npos);
    EXPECT_NE(html.find("data-chart=\"psnr\""), std::string::npos);
}

TEST(Report, ShowsWhatWasRunTheTableAndThePictures)
{
    const std::string html = reportHtml(sampleReportInput());
    for (const char* text : {"<td data-fact=\"Input\"><code>../shared/frames/street</code></td>",
                             "<td data-fact=\"Count\">3</td>", "<td data-fact=\"Date\">2026-12-16 01:20 UTC</td>",
                             "<td data-fact=\"Version\">0.9.0</td>", "<th>points/sample</th>",
                             "<td>Optical Flow</td><td>3</td><td></td><td>inf</td>",
                             "<a href=\"prediction-error-flow.png\"><img src=\"prediction-error-flow.png\""})
        EXPECT_NE(html.find(text), std::string::npos) << text;
    EXPECT_EQ(html.find("<script"), std::string::npos);
    // Nothing fetched: the only address is the SVG namespace.
    EXPECT_EQ(occurrences(html, "http"), occurrences(html, "http://www.w3.org/2000/svg"));
}

TEST(Report, EscapesEveryTextItIsGiven)
{
    ReportInput in = sampleReportInput();
    const std::string hostile = "<script>alert(\"x\")</script> & 'q'";
    const std::string escaped = "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;q&#39;";
    in.input = in.count = in.options = in.date = in.version = hostile;
    in.tableHeader[0] = in.tableRows[0][0] = hostile;
    in.methods[0].caption = hostile;
    in.methods[0].key = hostile;
    in.methods[0].firstPass.files["flow-colours"] = "a\"b <c>.png";
    const std::string html = reportHtml(in);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("'q'"), std::string::npos);
    EXPECT_NE(html.find("<td data-fact=\"Count\">" + escaped + "</td>"), std::string::npos);
    EXPECT_NE(html.find("data-series=\"" + escaped + "\""), std::string::npos);
    EXPECT_NE(html.find("href=\"a%22b%20%3Cc%3E.png\""), std::string::npos);
}

TEST(Report, WritesIndexHtmlAndNamesTheFileItCannotWrite)
{
    const auto dir = std::filesystem::path(::testing::TempDir()) / ("report-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    writeReport((dir / "out").string(), sampleReportInput());
    std::ifstream written(dir / "out" / "index.html", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, reportHtml(sampleReportInput()));

    std::ofstream(dir / "plain-file") << "not a folder";
    try {
        writeReport((dir / "plain-file" / "out").string(), sampleReportInput());
        FAIL() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_NE(e.Message().find((dir / "plain-file" / "out" / "index.html").string()), std::string::npos)
            << e.Message();
    }
    std::filesystem::remove_all(dir);
}

// Every picture the report shows of a pass, under the name the page links,
// in the view table's order: each as the view's own function draws it, the
// vector panel as the window does, the others at the frames' size and the
// scale given.
TEST(ReportPictures, PassPicturesAreWrittenUnderTheNamesThePageLinks)
{
    const auto dir = std::filesystem::path(::testing::TempDir()) / ("pictures-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const LumaPlane t = planeOf(32, 24, [](int x, int y) { return 4 * x + y; });
    const LumaPlane t1 = planeOf(32, 24, [](int x, int y) { return 4 * x + 2 * y; });
    const VectorField field = gridField(4, 3, 8, 3, 1, 32, 24);
    const double scale = 6;
    const VectorDrawing drawing = VectorDrawing::fromMatchToSample;
    const ReportPictures names =
        writePassPictures((dir / "out").string(), "tss", {field, t.view(), t1.view(), 32, 24, scale, drawing}, 2);
    EXPECT_EQ(names.pass, 2);
    EXPECT_EQ(names.scale, scale);
    const std::pair<std::string, QImage> expected[] = {
        {"vectors-tss.png", renderVectorPanel(field, drawing)},
        {"prediction-error-tss.png", predictionErrorView(field, t.view(), t1.view(), 32, 24)},
        {"flow-colours-tss.png", flowColourView(field, 32, 24, scale)},
        {"vectors-on-frame-tss.png", vectorsOnFrameView(field, t.view(), 32, 24, scale)},
    };
    for (const auto& [name, picture] : expected) {
        const auto named = [&](const auto& file) { return file.second == name; };
        EXPECT_TRUE(std::any_of(names.files.begin(), names.files.end(), named)) << name;
        const QImage back(QString::fromStdString((dir / "out" / name).string()));
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32)) << name;
    }
    ReportInput in = sampleReportInput();
    in.methods[0].firstPass = names;
    const std::string html = reportHtml(in);
    size_t at = 0;
    for (const ViewRow& view : viewTable()) {
        if (!view.inReport || view.needsTruth) continue; // no truth here
        ASSERT_TRUE(names.files.contains(view.key)) << view.key;
        const std::string& name = names.files.at(view.key);
        EXPECT_TRUE(std::filesystem::exists(dir / "out" / name)) << name;
        at = html.find("<img src=\"" + name + "\"", at);
        EXPECT_NE(at, std::string::npos) << name;
    }

    std::ofstream(dir / "plain-file") << "not a folder";
    EXPECT_THROW(writePicture((dir / "plain-file").string(), "x.png", expected[0].second), EFOpenError);
    std::filesystem::remove_all(dir);
}

// With truth: the method's error map beside its pictures and the truth's
// colours once, at the scale given; a pixel method's searched region on a
// larger frame outlined on each of its pictures, which keep the frame's size;
// and the page lays the truth's row above the methods', each at its pass.
TEST(ReportPictures, WithTruthTheErrorMapAndTheTruthsColoursAndTheSearchedRegionOutlined)
{
    const auto dir = std::filesystem::path(::testing::TempDir()) / ("truth-pictures-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const LumaPlane t = planeOf(400, 300, [](int x, int y) { return (x * 7 + y * 3) % 256; });
    VectorField field = gridField(44, 36, 8, 2, 0); // searched 352 x 288 of 400 x 300
    field.inputWidth = 400;
    field.inputHeight = 300;
    FlowTruth truth{400, 300, std::vector<float>(2 * 400 * 300, 2.0f)};
    for (size_t i = 1; i < truth.uv.size(); i += 2) truth.uv[i] = 0; // (2, 0): the field is exact
    const ViewInput in{field, t.view(), t.view(), 400, 300, 5, VectorDrawing::fromSampleToMatch, &truth, 0.5};
    const ReportPictures names = writePassPictures(dir.string(), "flow", in, 3);
    const ReportPictures truths = writeTruthPictures(dir.string(), "", in, 3);
    ASSERT_TRUE(names.files.contains("epe-map"));
    EXPECT_FALSE(names.files.contains("truth-colours"));
    EXPECT_EQ(truths.files.at("truth-colours"), "truth-colours.png");
    const QImage map(QString::fromStdString((dir / "epe-map-flow.png").string()));
    ASSERT_EQ(map.size(), QSize(400, 300));
    EXPECT_EQ(pixel(map, 100, 100), epeColour(0));
    EXPECT_EQ(pixel(map, 380, 100), formColour); // beyond the searched region: no estimate
    const QRgb outline = pixel(map, 351, 100);   // the dashed line at the region's right edge
    EXPECT_NE(outline, epeColour(0));
    EXPECT_NE(outline, formColour);
    const QImage colours(QString::fromStdString((dir / "truth-colours.png").string()));
    EXPECT_EQ(colours.convertToFormat(QImage::Format_RGB32), truthColourView(&truth, 400, 300, 5));
    // The truth's arrows as a method's would be drawn: a sample every 4 px.
    const VectorField truthArrows = truthField(truth);
    ASSERT_EQ(truthArrows.samples.size(), 100u * 75u);
    EXPECT_EQ(truthArrows.motionX(truthArrows.samples[0]), 2.0);
    EXPECT_EQ(truthArrows.motionY(truthArrows.samples[0]), 0.0);
    const QImage arrows(QString::fromStdString((dir / truths.files.at("truth-on-frame")).string()));
    EXPECT_EQ(arrows.convertToFormat(QImage::Format_RGB32),
              vectorsOnFrameView(truthArrows, t.view(), 400, 300, 5, 0.5));

    ReportInput page = sampleReportInput();
    page.methods[0].firstPass = names;
    ReportPictureSet set;
    set.pass = 3;
    set.scale = 5;
    set.scaleRule = "the stated rule";
    set.truth = truths;
    set.methods = {0};
    set.outlined = true;
    page.pictureSets = {set};
    const std::string html = reportHtml(page);
    const size_t truthRow = html.find("<div class=\"row-name\">Truth</div>");
    const size_t methodRow = html.find("<div class=\"row-name\" data-pass=\"3\">");
    ASSERT_NE(truthRow, std::string::npos);
    ASSERT_NE(methodRow, std::string::npos);
    EXPECT_LT(truthRow, methodRow);
    for (const char* text : {"<img src=\"truth-colours.png\"", "<img src=\"epe-map-flow.png\"", "the stated rule",
                             "class=\"colour-bar\"", "Dashed blue", "Every method at pass 3 (frames 3 and 4)</h3>"})
        EXPECT_NE(html.find(text), std::string::npos) << text;
    std::filesystem::remove_all(dir);
}

} // namespace
