// The runner over several sequences, its .flo files and its dense measures,
// checked through its real binary; the .flo files and the dense EPE also
// against OpenCV and NumPy where they are installed.
#include "tests/support.h"

#include "core/flow_truth.h"
#include "demo/demo_sequence.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>

#include <gtest/gtest.h>

namespace {

// A crop of the Middlebury pair RubberWhale (see the README) with its truth.
const QString rubberWhale = QString(MECOMPARE_SOURCE_DIR "/tests/data/rubberwhale-crop");

std::string python(const QString& interpreter, const std::string& script, const QStringList& args)
{
    QProcess p;
    p.start(interpreter, QStringList{"-c", QString::fromStdString(script)} + args);
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().trimmed().toStdString();
}

// The value of column `name` in row `row` of a CSV file.
std::string csvCell(const QString& path, const std::string& name, size_t row = 1)
{
    const std::vector<std::string> rows = lines(path);
    const QStringList header = QString::fromStdString(rows.at(0)).split(',');
    return QString::fromStdString(rows.at(row)).split(',').at(header.indexOf(QString::fromStdString(name))).toStdString();
}

// The runner's standard output without the last word of each line (the
// table's time column).
std::vector<std::string> tableWithoutTimes(const std::string& out)
{
    std::vector<std::string> kept;
    static const QRegularExpression perPass(", [0-9.]+ ms per pass");
    for (QString line : QString::fromStdString(out).split('\n')) {
        if (line.contains(perPass)) // a summary line: its time dropped
            kept.push_back(line.remove(perPass).toStdString());
        else { // a table line: its last two columns, the times, dropped
            line = line.trimmed();
            line = line.left(line.lastIndexOf(' ')).trimmed();
            kept.push_back(line.left(line.lastIndexOf(' ')).trimmed().toStdString());
        }
    }
    return kept;
}

class DataSet : public testing::Test {
protected:
    QString out(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

// Two sequences with truth, one whose second frame is broken and a folder
// that is no sequence: a row per sequence and method and a mean per method;
// the broken one is named with its message and the others go on; the files
// are the same whatever -j.
TEST_F(DataSet, EverySequenceIsRunAndOneFailingLeavesTheOthers)
{
    const QString data = out("data");
    QDir().mkpath(data + "/notes");
    for (const char* name : {"a", "b", "broken"}) ASSERT_TRUE(QDir().mkpath(data + "/" + name));
    ASSERT_TRUE(writeDemoSequence((data + "/a").toStdString(), 3));
    ASSERT_TRUE(writeDemoSequence((data + "/b").toStdString(), 2));
    ASSERT_TRUE(writeDemoSequence((data + "/broken").toStdString(), 2));
    QFile bad(data + "/broken/I (1).bmp");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("not a bitmap");
    bad.close();

    std::map<int, RunnerResult> results;
    for (int jobs : {1, 2}) {
        const QString o = out("j" + QString::number(jobs));
        results[jobs] = runner({"--method", "classic", "--quiet", "--direction", "forward", "-j", QString::number(jobs),
                                "--vectors", o + "/v.csv", "--flo", o + "/flo", "--dataset", data});
    }
    const RunnerResult& r = results[1];
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("mecompare-run: broken: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("I (1).bmp"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("mecompare-run: a:"), std::string::npos) << r.err;
    int rows[3] = {};
    for (const QString& line : QString::fromStdString(r.out).split('\n')) {
        const QString first = line.section(' ', 0, 0);
        for (int i = 0; i < 3; ++i) rows[i] += first == QStringList{"a", "b", "mean"}[i];
        EXPECT_NE(first, "broken");
    }
    EXPECT_EQ(rows[0], 8);
    EXPECT_EQ(rows[1], 8);
    EXPECT_EQ(rows[2], 8);
    EXPECT_EQ(tableWithoutTimes(results[2].out), tableWithoutTimes(r.out));
    EXPECT_EQ(results[2].exitCode, 1);
    for (const char* file : {"v-a-es.csv", "v-b-arps.csv", "flo/a/es-1.flo", "flo/b/ds-0.flo"}) {
        SCOPED_TRACE(file);
        QFile one(out("j1/") + file), two(out("j2/") + file);
        ASSERT_TRUE(one.open(QIODevice::ReadOnly));
        ASSERT_TRUE(two.open(QIODevice::ReadOnly));
        EXPECT_EQ(one.readAll(), two.readAll());
    }
    EXPECT_FALSE(QFile::exists(out("j1/v-notes-es.csv")));
    EXPECT_TRUE(QDir(out("j1")).entryList({"*.part"}).isEmpty());
}

// A single input whose middle truth is cut short: that pass alone loses its
// dense measures, said once on stderr though two methods read it; the run
// goes on, writes every pass, and ends with 1. A data set of the same
// folder leaves it out instead.
TEST_F(DataSet, ABadTruthInASingleInputCostsThatPassItsDenseMeasures)
{
    const QString data = out("data/seq");
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_TRUE(writeDemoSequence(data.toStdString(), 4));
    QFile flo(data + "/I (1).flo");
    ASSERT_TRUE(flo.open(QIODevice::ReadWrite));
    ASSERT_TRUE(flo.resize(100));
    flo.close();
    const RunnerResult r = runner({"--method", "es,tss", "--count", "3", "--direction", "forward", "--metrics",
                                   out("m.csv"), data});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::string said = "mecompare-run: pass 1 has no dense measures: Flow file is not valid: \"" +
                             data.toStdString() + "/I (1).flo\" (shorter than its size says).\n";
    EXPECT_EQ(r.err, said);
    for (const char* method : {"es", "tss"}) {
        SCOPED_TRACE(method);
        const QString metrics = out(QString("m-") + method + ".csv");
        ASSERT_EQ(lines(metrics).size(), 4u);
        EXPECT_NE(csvCell(metrics, "dense_epe", 1), "");
        EXPECT_EQ(csvCell(metrics, "dense_epe", 2), "");
        EXPECT_NE(csvCell(metrics, "dense_epe", 3), "");
    }
    EXPECT_NE(r.out.find("3 passes"), std::string::npos) << r.out;
    const RunnerResult set = runner({"--method", "es", "--quiet", "--count", "3", "--dataset", out("data")});
    EXPECT_EQ(set.exitCode, 1);
    EXPECT_NE(set.err.find("mecompare-run: seq: Flow file is not valid"), std::string::npos) << set.err;
}

// Each pixel of T carries its block's motion (forward) and each pixel of
// T + 1 its block's vector q - p (backward); OpenCV's reader, or a plain
// one, reads what the project's reads.
TEST_F(DataSet, FloFilesHoldTheVectorOfEveryPixel)
{
    for (const char* direction : {"forward", "backward"}) {
        SCOPED_TRACE(direction);
        const QString o = out(direction);
        const RunnerResult r = runner({"--method", "es", "--quiet", "--direction", direction, "--vectors", o + "-v.csv",
                                       "--flo", o, rubberWhale});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // A backward field's name says so: it is no benchmark's forward flow.
        const QString floFile = o + (direction == std::string("forward") ? "/es-0.flo" : "/es-0.backward.flo");
        EXPECT_FALSE(QFile::exists(o + (direction == std::string("forward") ? "/es-0.backward.flo" : "/es-0.flo")));
        const FlowTruth flow = readFlowFile(floFile.toStdString(), 160, 128);
        const std::vector<std::string> vectors = lines(o + "-v.csv");
        ASSERT_EQ(vectors.size(), 1 + 10 * 8u); // 16 x 16 blocks, 160 x 128 pixels
        double uSum = 0, vSum = 0;
        for (size_t i = 1; i < vectors.size(); ++i) {
            int pass, x, y, mx, my, drawn;
            ASSERT_EQ(std::sscanf(vectors[i].c_str(), "%d,%d,%d,%d,%d,%d", &pass, &x, &y, &mx, &my, &drawn), 6);
            for (int py = y; py < y + 16; ++py)
                for (int px = x; px < x + 16; ++px) {
                    double u, v;
                    ASSERT_TRUE(flow.at(px, py, u, v));
                    ASSERT_EQ(u, mx - x);
                    ASSERT_EQ(v, my - y);
                    uSum += u, vSum += v;
                }
        }
        const QString py = pythonWith("numpy");
        if (py.isEmpty()) continue;
        const std::string sums = python(py, R"(
import sys, numpy as np
try:
    import cv2
    f = cv2.readOpticalFlow(sys.argv[1])
except ImportError:
    raw = np.fromfile(sys.argv[1], dtype='<f4')
    w, h = np.frombuffer(raw[1:3].tobytes(), dtype='<i4')
    f = raw[3:].reshape(h, w, 2)
print(f.shape[1], f.shape[0], int(f[..., 0].sum()), int(f[..., 1].sum()))
)",
                                        {floFile});
        EXPECT_EQ(sums, "160 128 " + std::to_string(int(uSum)) + " " + std::to_string(int(vSum)));
    }
}

// Optical Flow's windows cover the top-left 352 x 288 view of a frame, and
// its .flo is the frame's size all the same: each window's 7 x 7 step square,
// cut at the frame's edge, holds its motion, and a larger frame's pixels
// beyond the windows are unknown.
TEST_F(DataSet, FlowFloIsTheFramesSize)
{
    struct Size {
        int width, height;
        int64_t known; // pixels under a window
    };
    for (const Size size : {Size{400, 300, 350 * 287}, Size{176, 144, 176 * 144}}) {
        const QString frames = out(QString("%1x%2").arg(size.width).arg(size.height));
        SCOPED_TRACE(frames.toStdString());
        ASSERT_TRUE(QDir().mkpath(frames));
        for (int k = 0; k < 2; ++k) { // a smooth pattern moving 2 px right
            QImage picture(size.width, size.height, QImage::Format_RGB32);
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x) {
                    const int v = 128 + int(60 * std::sin((x - 2 * k) / 9.0) + 40 * std::cos(y / 7.0));
                    picture.setPixel(x, y, qRgb(v, v, v));
                }
            ASSERT_TRUE(picture.save(frames + QString("/I (%1).bmp").arg(k)));
        }
        const RunnerResult r = runner({"--method", "flow", "--quiet", "--count", "1", "--vectors", frames + "/v.csv",
                                       "--flo", frames + "/flo", frames});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const FlowTruth flow = readFlowFile((frames + "/flo/flow-0.flo").toStdString(), size.width, size.height);

        const std::vector<std::string> windows = lines(frames + "/v.csv");
        ASSERT_EQ(windows.size(), 1 + 50 * 41u);
        std::vector<float> expected(2 * size_t(size.width) * size_t(size.height), 1e10f);
        int moving = 0;
        for (size_t i = 1; i < windows.size(); ++i) {
            int pass, x, y, mx, my, drawn;
            ASSERT_EQ(std::sscanf(windows[i].c_str(), "%d,%d,%d,%d,%d,%d", &pass, &x, &y, &mx, &my, &drawn), 6);
            moving += mx != x;
            for (int py = y; py < std::min(y + 7, size.height); ++py)
                for (int px = x; px < std::min(x + 7, size.width); ++px) {
                    expected[2 * (size_t(py) * size_t(size.width) + size_t(px))] = float(mx - x);
                    expected[2 * (size_t(py) * size_t(size.width) + size_t(px)) + 1] = float(my - y);
                }
        }
        EXPECT_GT(moving, 100);
        int64_t known = 0;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                double u, v;
                const size_t at = 2 * (size_t(y) * size_t(size.width) + size_t(x));
                if (flow.at(x, y, u, v)) {
                    ++known;
                    ASSERT_EQ(u, expected[at]) << x << "," << y;
                    ASSERT_EQ(v, expected[at + 1]) << x << "," << y;
                } else {
                    ASSERT_EQ(expected[at], 1e10f) << x << "," << y << " has no vector";
                }
            }
        EXPECT_EQ(known, size.known);
    }
}

// Every pixel method searches the top-left 352 x 288 view of a frame, and
// every one writes its .flo at the frame's own size, larger or smaller.
TEST_F(DataSet, PixelMethodsWriteTheirFloAtTheFramesSize)
{
    for (const QSize size : {QSize(400, 300), QSize(176, 144)}) {
        const QString frames = out(QString("px%1x%2").arg(size.width()).arg(size.height()));
        ASSERT_TRUE(QDir().mkpath(frames));
        for (int k = 0; k < 2; ++k) {
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(qRgb(40 * k, 90, 160));
            ASSERT_TRUE(picture.save(frames + QString("/I (%1).bmp").arg(k)));
        }
        for (const char* method : {"ntss", "tss", "full", "flow"}) {
            SCOPED_TRACE(frames.toStdString() + " " + method);
            const RunnerResult r = runner({"--method", method, "--quiet", "--count", "1", "--flo", frames + "/flo", frames});
            ASSERT_EQ(r.exitCode, 0) << r.err;
            const std::string flo = (frames + "/flo/" + method + "-0.flo").toStdString();
            EXPECT_NO_THROW(readFlowFile(flo, size.width(), size.height()));
        }
    }
}

// The dense EPE of ES with forward blocks against a NumPy reading of the
// same .flo and the truth: every pixel with truth and an estimate.
TEST_F(DataSet, DenseEpeAgreesWithNumPyOnTheFloOutput)
{
    const QString py = pythonWith("numpy");
    if (py.isEmpty()) GTEST_SKIP() << "no python3 with numpy";
    const RunnerResult r = runner({"--method", "es", "--quiet", "--direction", "forward", "--metrics", out("m.csv"),
                                   "--flo", out("flo"), rubberWhale});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string numpy = python(py, R"(
import sys, numpy as np
def read(path):
    raw = np.fromfile(path, dtype='<f4')
    assert raw[0] == 202021.25
    w, h = np.frombuffer(raw[1:3].tobytes(), dtype='<i4')
    return raw[3:].reshape(h, w, 2).astype(np.float64)
est, gt = read(sys.argv[1]), read(sys.argv[2])
known = lambda f: np.isfinite(f).all(axis=2) & (np.abs(f) <= 1e9).all(axis=2)
both = known(est) & known(gt)
epe = np.sqrt(((est - gt) ** 2).sum(axis=2))
print(repr(epe[both].mean()))
)",
                                     {out("flo/es-0.flo"), rubberWhale + "/I (0).flo"});
    EXPECT_NEAR(std::stod(csvCell(out("m.csv"), "dense_epe")), std::stod(numpy), 0.05);
    EXPECT_DOUBLE_EQ(std::stod(csvCell(out("m.csv"), "density")), 1.0); // whole blocks cover the crop
}

// Masks beside the truth: all occluded puts every pixel in the occluded
// part; a mask of another size stops the run, named.
TEST_F(DataSet, OcclusionAndInvalidMasksBesideTheTruth)
{
    const QString seq = out("seq");
    QDir().mkpath(seq);
    for (const char* name : {"I (0).bmp", "I (1).bmp", "I (0).flo"})
        ASSERT_TRUE(QFile::copy(rubberWhale + "/" + name, seq + "/" + name));
    QImage mask(160, 128, QImage::Format_Grayscale8);
    mask.fill(255);
    ASSERT_TRUE(mask.save(seq + "/I (0).occ.png"));
    RunnerResult r = runner({"--method", "es", "--quiet", "--metrics", out("m.csv"), seq});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(csvCell(out("m.csv"), "dense_epe_occ"), csvCell(out("m.csv"), "dense_epe"));
    EXPECT_EQ(csvCell(out("m.csv"), "dense_epe_noc"), ""); // no pixel is left there
    EXPECT_NE(csvCell(out("m.csv"), "covered_once"), "");  // backward blocks

    ASSERT_TRUE(mask.copy(0, 0, 80, 64).save(seq + "/I (0).invalid.png"));
    r = runner({"--method", "es", "--quiet", seq});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("I (0).invalid.png"), std::string::npos) << r.err;
}

// A data set's report pictures the first sequence, at its own pair, unless
// --report-pictures asks for every sequence or names one; every picture row
// of a sequence at one pass.
TEST_F(DataSet, TheReportPicturesTheFirstSequenceUnlessAskedForMore)
{
    const QString data = out("data");
    for (const char* name : {"a", "b"}) ASSERT_TRUE(writeDemoSequence((data + "/" + name).toStdString(), 3));
    FlowTruth faster = readFlowFile((data + "/b/I (1).flo").toStdString(), 352, 288);
    for (float& c : faster.uv) c *= 2;
    ASSERT_TRUE(writeFlowFile((data + "/b/I (1).flo").toStdString(), faster)); // b moves most in pair 1
    const struct {
        const char* asked;
        QStringList headings;
    } cases[] = {
        {"", {"a, pass 0"}},
        {"first", {"a, pass 0"}},
        {"all", {"a, pass 0", "b, pass 1"}},
        {"b", {"b, pass 1"}},
        {"nothing-so-named", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const QString report = out(QString("report-") + c.asked);
        QStringList args{"--method", "ds,flow", "--quiet", "--report", report, "--dataset", data};
        if (*c.asked) args << "--report-pictures" << c.asked;
        const RunnerResult r = runner(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        QFile page(report + "/index.html");
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QStringList headings, passes;
        static const QRegularExpression heading("<h3 data-pass=\"\\d+\">([^<]*) \\(frames");
        for (auto it = heading.globalMatch(html); it.hasNext();) headings << it.next().captured(1);
        EXPECT_EQ(headings, c.headings);
        static const QRegularExpression row("class=\"row-name\" data-pass=\"(\\d+)\"");
        for (auto it = row.globalMatch(html); it.hasNext();) passes << it.next().captured(1);
        EXPECT_EQ(passes.size(), 2 * c.headings.size());
        EXPECT_EQ(QFile::exists(report + "/epe-map-b-ds.png"), c.headings.contains("b, pass 1"));
        EXPECT_EQ(QFile::exists(report + "/truth-colours-a.png"), c.headings.contains("a, pass 0"));
        EXPECT_EQ(html.contains("--report-pictures all shows every sequence"), c.headings.size() == 1);
    }
}
