// A real browser opens the report: headless Chromium, when it is installed.
#include "report/report_pictures.h"
#include "report/report_writer.h"

#include "field_builders.h"
#include "report_input.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QStandardPaths>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>


namespace {

namespace fs = std::filesystem;

std::string chromiumPath() { return QStandardPaths::findExecutable("chromium").toStdString(); }

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs headless Chromium on page with extra arguments; its standard error
// goes to log. Returns the exit status.
int runChromium(const std::string& chromium, const fs::path& work, const std::string& arguments, const fs::path& page,
                const fs::path& out, const fs::path& log)
{
    const std::string command = "timeout 120 '" + chromium + "' --headless --no-sandbox --disable-gpu" +
                                " --no-first-run --user-data-dir='" + (work / "profile").string() + "' " +
                                arguments + " 'file://" + page.string() + "' > '" + out.string() + "' 2> '" +
                                log.string() + "'";
    return std::system(command.c_str());
}

// The console messages a page raised, as Chromium logs them.
std::vector<std::string> consoleLines(const std::string& log)
{
    std::vector<std::string> lines;
    std::stringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find(":CONSOLE") != std::string::npos) lines.push_back(line);
    return lines;
}

// A street-like frame and a field moving right by 3 and down by 1, with
// some misses: the pictures the page links.
void writePictures(const fs::path& dir, const ReportMethod& method)
{
    const LumaPlane t = planeOf(352, 288, [](int x, int y) { return 128 + int(90 * std::sin(x * 0.07) * std::cos(y * 0.05)); });
    const LumaPlane t1 = planeOf(352, 288, [](int x, int y) { return 128 + int(90 * std::sin((x - 3) * 0.07) * std::cos((y - 1) * 0.05)); });
    VectorField field = gridField(44, 36, 8, 3, 1);
    for (size_t i = 0; i < field.samples.size(); i += 7) field.samples[i].mx -= int(i % 5);
    const ReportPictures names = writePassPictures(dir.string(), method.key, {field, t.view(), t1.view(), 352, 288}, 0);
    for (const auto& [view, file] : method.firstPass.files) ASSERT_EQ(names.files.at(view), file) << view;
}

TEST(ReportInBrowser, LoadsWithoutConsoleErrorsAndIsNotBlank)
{
    const std::string chromium = chromiumPath();
    if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
    const fs::path work = fs::path(VIEWS_TEST_OUTPUT) / "browser";
    fs::remove_all(work);
    fs::create_directories(work);

    const ReportInput in = sampleReportInput();
    writeReport((work / "report").string(), in);
    for (const ReportMethod& m : in.methods) writePictures(work / "report", m);

    // A page that does complain, so we know the log would show it.
    std::ofstream(work / "complains.html") << "<!DOCTYPE html><script>console.error('bad page')</script>";
    ASSERT_EQ(runChromium(chromium, work, "--enable-logging=stderr --v=0 --dump-dom", work / "complains.html",
                          work / "complains-dom.html", work / "complains.log"),
              0);
    ASSERT_FALSE(consoleLines(readAll(work / "complains.log")).empty()) << readAll(work / "complains.log");

    ASSERT_EQ(runChromium(chromium, work, "--enable-logging=stderr --v=0 --dump-dom", work / "report" / "index.html",
                          work / "dom.html", work / "dom.log"),
              0)
        << readAll(work / "dom.log");
    EXPECT_EQ(consoleLines(readAll(work / "dom.log")), std::vector<std::string>());
    const std::string dom = readAll(work / "dom.html");
    EXPECT_NE(dom.find("data-chart=\"psnr\""), std::string::npos);
    EXPECT_NE(dom.find("Motion estimation report"), std::string::npos);

    ASSERT_EQ(runChromium(chromium, work,
                          "--enable-logging=stderr --v=0 --hide-scrollbars --window-size=1200,2000 --screenshot='" +
                              (work / "report.png").string() + "'",
                          work / "report" / "index.html", work / "shot.out", work / "shot.log"),
              0)
        << readAll(work / "shot.log");
    EXPECT_EQ(consoleLines(readAll(work / "shot.log")), std::vector<std::string>());
    const QImage shot((work / "report.png").c_str());
    ASSERT_FALSE(shot.isNull()) << "no screenshot";
    EXPECT_EQ(shot.size(), QSize(1200, 2000));
    // Not blank: many colours, and a good share of pixels unlike the background.
    std::set<QRgb> colours;
    int64_t unlikeBackground = 0;
    const QRgb background = shot.pixel(2, 2);
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) {
            colours.insert(shot.pixel(x, y));
            unlikeBackground += shot.pixel(x, y) != background;
        }
    EXPECT_GT(colours.size(), 200u);
    EXPECT_GT(unlikeBackground, int64_t(shot.width() / 2) * (shot.height() / 2) / 5);
}

// Every method in a real browser: its markers have a colour and a shape no
// other method has, and the page's new parts are there (the
// zero-motion line, the log cost axis, the charts as files beside it).
TEST(ReportInBrowser, EveryMethodHasItsOwnColourAndMarker)
{
    const std::string chromium = chromiumPath();
    if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
    const fs::path work = fs::path(VIEWS_TEST_OUTPUT) / "browser15";
    fs::remove_all(work);
    fs::create_directories(work);
    const ReportInput in = everyMethodInput();
    writeReport((work / "report").string(), in);
    ASSERT_EQ(runChromium(chromium, work, "--enable-logging=stderr --v=0 --dump-dom", work / "report" / "index.html",
                          work / "dom.html", work / "dom.log"),
              0)
        << readAll(work / "dom.log");
    EXPECT_EQ(consoleLines(readAll(work / "dom.log")), std::vector<std::string>());
    const QString dom = QString::fromStdString(readAll(work / "dom.html"));

    // The markers of the PSNR chart, as the browser holds them.
    const qsizetype from = dom.indexOf("data-chart=\"psnr\""), to = dom.indexOf("</svg>", from);
    ASSERT_GE(from, 0);
    static const QRegularExpression marker(
        "class=\"point\" data-series=\"([^\"]+)\"[^>]*data-marker=\"([^\"]+)\"[^>]*stroke=\"([^\"]+)\"");
    std::map<std::string, std::pair<std::string, std::string>> styleOf; // key -> marker, colour
    for (auto it = marker.globalMatch(dom.mid(from, to - from)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto style = std::pair{m.captured(2).toStdString(), m.captured(3).toStdString()};
        const auto [at, fresh] = styleOf.emplace(m.captured(1).toStdString(), style);
        EXPECT_EQ(at->second, style) << "one look per method: " << at->first;
    }
    ASSERT_EQ(styleOf.size(), in.methods.size());
    std::set<std::string> markers, colours;
    for (const auto& [key, style] : styleOf) {
        markers.insert(style.first);
        colours.insert(style.second);
    }
    EXPECT_EQ(markers.size(), in.methods.size());
    EXPECT_EQ(colours.size(), in.methods.size());
    EXPECT_TRUE(dom.contains("stroke-dasharray=\"6 3\"")); // the pixel methods
    EXPECT_TRUE(dom.contains("class=\"reference\""));       // zero motion
    EXPECT_TRUE(dom.contains("(log scale)"));
    for (const char* id : {"cost-quality", "points-pixel", "points-block", "psnr", "epe-pixel", "epe-block"}) {
        for (const char* ext : {".svg", ".csv"})
            EXPECT_TRUE(fs::exists(work / "report" / (std::string("chart-") + id + ext))) << id << ext;
        EXPECT_TRUE(dom.contains(QString("href=\"chart-%1.csv\"").arg(id))) << id;
    }
    // A chart file opens on its own with the same markers.
    EXPECT_NE(readAll(work / "report" / "chart-psnr.svg").find("data-marker=\"star-open\""), std::string::npos);
}

} // namespace
