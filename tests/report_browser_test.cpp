// The report of a data set as a reader sees it: headless Chromium opens it
// at 1280 px inside tests/browser/report_check.html, which measures the
// drawn page (legend looks, label and marker boxes, series, height) and
// writes what it found into its own page for --dump-dom.
#include "tests/support.h"

#include "demo/demo_sequence.h"
#include "engine/method_registry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The findings of the check page over DIR/report/index.html: its lines, or
// the reason there are none.
std::vector<std::string> findings(const QString& chromium, const QString& dir, const QString& methods)
{
    QFile::remove(dir + "/check.html");
    EXPECT_TRUE(QFile::copy(MECOMPARE_SOURCE_DIR "/tests/browser/report_check.html", dir + "/check.html"));
    QProcess p;
    p.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--hide-scrollbars",
                       "--user-data-dir=" + dir + "/profile", "--allow-file-access-from-files",
                       "--window-size=1280,2000", "--dump-dom", "file://" + dir + "/check.html#" + methods});
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {"no answer from chromium"};
    }
    const QString dom = QString::fromUtf8(p.readAllStandardOutput());
    const qsizetype from = dom.indexOf("<pre id=\"findings\">"), to = dom.indexOf("</pre>", from);
    if (from < 0 || to < 0) return {"no findings: " + p.readAllStandardError().toStdString()};
    std::vector<std::string> out;
    for (const QString& line : dom.mid(from + 19, to - from - 19).split('\n')) out.push_back(line.toStdString());
    return out;
}

int figureOf(const std::vector<std::string>& lines, const std::string& name)
{
    for (const std::string& l : lines)
        if (l.rfind(name + " ", 0) == 0) return std::stoi(l.substr(name.size() + 1));
    return -1;
}

std::vector<std::string> faults(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind("FAIL", 0) == 0) out.push_back(l);
    return out;
}

} // namespace

// Every method over three sequences with known motion (two frames each, so
// that the sanitizer build stays quick): the page is under Chromium's
// 16,000 px at 1280 px wide, no two legend entries of a chart look alike
// (nor two methods anywhere), no label covers another or a marker, and no
// chart has more series than there are methods.
TEST(DataSetReportInBrowser, EveryMethodOverThreeSequencesHoldsUp)
{
    const QString chromium = QStandardPaths::findExecutable("chromium");
    if (chromium.isEmpty()) GTEST_SKIP() << "chromium is not installed";
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    const DemoMotion motions[] = {{}, {{-3, 2}, {4, 1}, {60, 40}, {120, 96}}, {{0, 0}, {5, -3}, {150, 100}, {64, 64}}};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(writeDemoSequence((data + "/" + QString("abc")[i]).toStdString(), 2, motions[i]));
    const RunnerResult r = runner({"--method", "all", "--quiet", "--report", dir.filePath("report"), "--dataset", data});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    QStringList keys;
    for (const MethodRow& m : methodRegistry()) keys << m.key;

    const std::vector<std::string> found = findings(chromium, dir.path(), keys.join(','));
    EXPECT_EQ(faults(found), std::vector<std::string>());
    // The two standard charts, dense EPE against time and the data set's
    // charts of each measure.
    EXPECT_GE(figureOf(found, "charts"), 8) << found.front();
    const int height = figureOf(found, "height");
    EXPECT_GT(height, 1000) << found.front();
    EXPECT_LT(height, 16000);

    // One of the sequences alone: its charts over the passes hold up too
    // (its pictures, a row per method, may make it taller).
    const RunnerResult one = runner({"--method", "all", "--quiet", "--report", dir.filePath("one/report"), data + "/b"});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    const std::vector<std::string> alone = findings(chromium, dir.filePath("one"), keys.join(','));
    EXPECT_EQ(faults(alone), std::vector<std::string>());
    EXPECT_GE(figureOf(alone, "charts"), 6) << alone.front();
}

// The check itself finds each fault it looks for, on a page made to have them.
TEST(DataSetReportInBrowser, TheCheckFindsEachFault)
{
    const QString chromium = QStandardPaths::findExecutable("chromium");
    if (chromium.isEmpty()) GTEST_SKIP() << "chromium is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("report"));
    QFile page(dir.filePath("report/index.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(R"(<!DOCTYPE html><body style="height:17000px"><svg class="chart" data-chart="bad" width="400" height="200" font-size="12">
<circle class="point" data-series="a" data-colour="#000" data-marker="circle" cx="50" cy="50" r="4"/>
<circle class="point" data-series="b" data-colour="#000" data-marker="circle" cx="150" cy="50" r="4"/>
<circle class="point" data-series="stranger" data-colour="#f00" data-marker="square" cx="250" cy="50" r="4"/>
<text class="point-label" x="45" y="54">over a</text><text class="point-label" x="60" y="56">over the label</text>
<g class="legend-entry" data-legend="a" data-colour="#000" data-marker="circle"></g>
<g class="legend-entry" data-legend="b" data-colour="#000" data-marker="circle"></g>
</svg></body>)");
    page.close();
    const std::vector<std::string> found = findings(chromium, dir.path(), "a,b");
    const std::vector<std::string> bad = faults(found);
    auto says = [&](const std::string& part) {
        return std::any_of(bad.begin(), bad.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(says("a series that is no method: stranger"));
    EXPECT_TRUE(says("3 series for 2 methods"));
    EXPECT_TRUE(says("legend entries b and a share #000 circle"));
    EXPECT_TRUE(says("b and a share #000 circle"));
    EXPECT_TRUE(says("label \"over a\" overlaps the marker of a"));
    EXPECT_TRUE(says("label \"over a\" overlaps label \"over the label\""));
    EXPECT_GT(figureOf(found, "height"), 16000);
}
