// The headless runner through its real binary, on generated frames, and the
// window's own timers giving the same label texts.
#include "tests/support.h"

#include "app/method_table.h"
#include "engine/method_registry.h"
#include "demo/demo_sequence.h"
#include "demo/subpixel_sequence.h"
#include "core/flow_truth.h"

#include <QEventLoop>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

class Runner : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(writeDemoSequence(folder.path(), 4)); }
    QString dir() const { return QString::fromStdString(folder.path()); }
    QString file(const char* name) const { return QString::fromStdString(out.path().toStdString()) + "/" + name; }
    FrameFolder folder; // frames 0..3: three pairs
    QTemporaryDir out;
};

TEST_F(Runner, WritesEverySampleAsCsvAndEveryTickAsJsonLines)
{
    const RunnerResult r = runner({"--method", "ntss", "--quiet", "--vectors", file("v.csv"), "--labels", file("l.jsonl"), dir()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // --quiet keeps the method's one summary line.
    EXPECT_EQ(r.out.rfind("NTSS         3 passes, ", 0), 0u) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;

    const std::vector<std::string> csv = lines(file("v.csv"));
    ASSERT_EQ(csv.size(), 1 + 3 * 3864u);
    EXPECT_EQ(csv[0], "pass,x,y,mx,my,drawn");
    int center = 0, noncenter = 0;
    for (size_t i = 1; i < csv.size(); ++i) {
        int pass, x, y, mx, my, drawn;
        ASSERT_EQ(std::sscanf(csv[i].c_str(), "%d,%d,%d,%d,%d,%d", &pass, &x, &y, &mx, &my, &drawn), 6) << csv[i];
        ASSERT_EQ(pass, int(i - 1) / 3864);
        ASSERT_EQ(drawn, mx != x || my != y);
        (std::abs(mx - x) + std::abs(my - y) <= 2 ? center : noncenter)++;
    }

    const std::vector<std::string> jsonl = lines(file("l.jsonl"));
    ASSERT_EQ(jsonl.size(), 4u); // three passes and the summary
    for (size_t t = 0; t < jsonl.size(); ++t) {
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(jsonl[t])).object();
        EXPECT_EQ(o["tick"].toInt(), int(t + 1));
        EXPECT_EQ(o["frameIndex"].toInt(), std::min(int(t + 1), 3));
        EXPECT_EQ(o.size(), 10);
    }
    const QJsonObject last = QJsonDocument::fromJson(QByteArray::fromStdString(jsonl.back())).object();
    EXPECT_EQ(last["Label17"].toString().toStdString(), std::to_string(center));
    EXPECT_EQ(last["Label18"].toString().toStdString(), std::to_string(noncenter));
    EXPECT_EQ(last["Label5"].toString().toStdString(), " T (2) Image ");
}

TEST_F(Runner, CountTextsAndUsage)
{
    struct Case {
        QStringList args;
        int exitCode;
        const char* inError;
        const char* inOutput = ""; // a run stopped by an error sums up its passes first
    };
    const Case cases[] = {
        {{"--count", "0"}, 0, ""},
        {{"--count", "-1"}, 0, ""},
        {{"--count", "9"}, 1, "I (4).bmp", "TSS          3 passes, 25.0 points"},
        {{"--count", "9"}, 1, "--count 9 asks for more frame pairs than the 3 the input holds"},
        {{"--count", "abc"}, 1, "--count abc: 'abc'"},
        {{"--count", " 2"}, 1, "' 2'"},
        {{"--method", "nope"}, 2, "mecompare-run: unknown method 'nope'; try --help\n"},
        {{"--method", "ds,nope"}, 2, "unknown method 'nope'"},
        {{"--method", "ds,"}, 2, "--method 'ds,' has an empty name"},
        {{"--bogus"}, 2, "mecompare-run: unknown option --bogus; try --help\n"},
        {{"--method", "ds,es", "--vectors", "-"}, 2, "cannot be combined with --method ds,es"},
        {{"--method", "ds", "--ties", "centre"}, 0, ""},
        {{"--method", "ds", "--ties", "center"}, 2, "--ties needs first or centre, not 'center'"},
        {{"--direction", "sideways"}, 2, "--direction needs forward or backward"},
        {{"--dataset", "/no/such/folder"}, 1, "no folder \"/no/such/folder\""},
        {{"--vectors", "-", "--dataset", "/tmp"}, 2, "several sequences"},
        {{"--verbose"}, 2, "cannot be combined"},
        {{"--subpel", "3"}, 2, "sub-pixel precision 3 is not one of 1, 2 and 4"},
        {{"--method", "ds", "--cost", "sad-rate", "--qp", "22"}, 0, ""},
        {{"--method", "ds", "--cost", "satd-rate", "--lambda", "2.5", "--subpel", "2"}, 0, ""},
        {{"--cost", "rate"}, 2, "--cost needs sad, sad-rate or satd-rate, not 'rate'"},
        {{"--method", "ds", "--partitions", "4", "--cost", "sad-rate"}, 0, ""},
        {{"--partitions", "2"}, 2, "partitions 2 is not one of 16, 8 and 4"},
        {{"--partitions", "8", "--block", "8"}, 2, "partitions 8 need 16 x 16 macroblocks, not 8 x 8 blocks"},
        {{"--method", "ds", "--partitions", "4", "--subpel", "2"}, 0, ""},
        {{"--qp", "52"}, 2, "--qp needs 0 to 51, not 52"},
        {{"--qp", "-1"}, 2, "--qp needs 0 to 51, not -1"},
        {{"--lambda", "-1"}, 2, "--lambda needs a number of at least 0, not '-1'"},
        {{"--lambda", "1x"}, 2, "--lambda needs a number of at least 0, not '1x'"},
        {{"--method", "hs", "--hs-alpha", "2.5", "--hs-iterations", "3", "--count", "1"}, 0, ""},
        {{"--hs-alpha", "0"}, 2, "--hs-alpha needs a number above 0 (at most 1e6), not '0'"},
        {{"--hs-alpha", "nan"}, 2, "--hs-alpha needs a number above 0 (at most 1e6), not 'nan'"},
        {{"--hs-iterations", "0"}, 2, "--hs-iterations needs 1 to 100000, not '0'"},
        {{"--hs-iterations", "2.5"}, 2, "--hs-iterations needs 1 to 100000, not '2.5'"},
        {{"--vectors-grid", "0"}, 2, "--vectors-grid needs 1 to 4096, not 0"},
        {{"--vectors-grid", "x"}, 2, "--vectors-grid needs a whole number, not 'x'"},
    };
    for (const Case& c : cases) {
        QStringList args = c.args;
        if (!args.contains("--method")) args << "--method" << "tss";
        args << "--quiet" << dir();
        const RunnerResult r = runner(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << args.join(' ').toStdString() << "\n" << r.err;
        EXPECT_NE(r.err.find(c.inError), std::string::npos) << r.err;
        EXPECT_NE(r.out.find(c.inOutput), std::string::npos) << r.out;
        // A usage error is its one line, not the usage after it.
        if (c.exitCode == 2) EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_EQ(runner({"--method", "ntss", "--quiet"}).exitCode, 2); // no folder
}

// A --method list runs each method it names once, in the order named, groups
// among them.
TEST_F(Runner, AMethodListRunsEachMethodOnceInTheOrderNamed)
{
    // The registry's keys that pass a test, in its order.
    auto keys = [](auto in) {
        std::vector<std::string> k;
        for (const MethodRow& m : methodRegistry())
            if (in(m)) k.push_back(m.key);
        return k;
    };
    auto joined = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        for (const std::string& key : b)
            if (std::find(a.begin(), a.end(), key) == a.end()) a.push_back(key);
        return a;
    };
    struct Case {
        const char* list;
        std::vector<std::string> keys; // the methods the summary lines give, in order
    };
    const Case cases[] = {
        {"ds", {"ds"}},
        {"ds,ds", {"ds"}},
        {"es,ds", {"es", "ds"}},
        {"ds,es,ds", {"ds", "es"}},
        {"tdls,classic,epzs", joined(joined({"tdls"}, keys([](const MethodRow& m) { return m.classic; })), {"epzs"})},
        // all over a folder: every method but the codec's vectors, which only a coded video has.
        {"flow,all,ntss", joined({"flow"}, keys([](const MethodRow& m) { return m.family != MethodFamily::codec; }))},
    };
    for (const Case& c : cases) {
        const RunnerResult r = runner({"--method", c.list, "--quiet", "--count", "1", dir()});
        ASSERT_EQ(r.exitCode, 0) << c.list << "\n" << r.err;
        std::vector<std::string> names;
        std::istringstream out(r.out);
        for (std::string line; std::getline(out, line);) {
            const size_t at = line.find(" 1 pass, ");
            if (at != std::string::npos) names.push_back(line.substr(0, line.find_last_not_of(' ', at) + 1));
        }
        std::vector<std::string> expected;
        for (const std::string& key : c.keys) expected.push_back(findMethodRow(key)->caption);
        EXPECT_EQ(names, expected) << c.list << "\n" << r.out;
        // One method keeps the one run's outputs: no comparison table.
        EXPECT_EQ(r.out.find("\nmethod ") != std::string::npos, c.keys.size() > 1) << c.list << "\n" << r.out;
    }
}

// Refined vectors carry their fraction in --vectors and the precision in
// --metrics; whole-pixel runs keep whole numbers.
TEST_F(Runner, SubpelVectorsCarryTheirFraction)
{
    FrameFolder moving;
    ASSERT_TRUE(writeSubpixelSequence(moving.path(), 2));
    const QString in = QString::fromStdString(moving.path());
    for (const char* subpel : {"1", "2", "4"}) {
        SCOPED_TRACE(subpel);
        const RunnerResult r = runner({"--method", "es", "--subpel", subpel, "--quiet", "--vectors", file("v.csv"),
                                       "--metrics", file("m.csv"), in});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::vector<std::string> vectors = lines(file("v.csv"));
        ASSERT_EQ(vectors.size(), 397u);
        EXPECT_EQ(vectors[0], "pass,x,y,mx,my,drawn");
        // A background block well inside: the motion (1.5, 0.75) as q = p - motion.
        if (std::string(subpel) == "1") {
            for (const std::string& row : vectors) EXPECT_EQ(row.find('.'), std::string::npos) << row;
        } else {
            const std::string expected = std::string(subpel) == "4" ? "0,64,64,62.5,63.25,1" : "0,64,64,62.5,63.5,1";
            EXPECT_NE(std::find(vectors.begin(), vectors.end(), expected), vectors.end()) << expected;
        }
        const std::vector<std::string> metrics = lines(file("m.csv"));
        ASSERT_EQ(metrics.size(), 2u);
        const QStringList header = QString::fromStdString(metrics[0]).split(',');
        EXPECT_EQ(QString::fromStdString(metrics[1]).split(',')[header.indexOf("precision")].toStdString(), subpel);
        // The summary says the precision of refined runs only.
        const std::string summary = std::string(subpel) == "1" ? "ES           1 pass, "
                                                                : "ES           1 pass at 1/" + std::string(subpel) + " pixel, ";
        EXPECT_EQ(r.out.rfind(summary, 0), 0u) << r.out;
    }
}

// Variable block sizes: each sample's cell in the vectors, the cells of a
// pass tiling the whole macroblocks, the samples of each pass in its metrics.
TEST_F(Runner, PartitionedVectorsCarryTheirCellsAndTileTheMacroblocks)
{
    const RunnerResult r = runner({"--method", "ds", "--partitions", "8", "--quiet", "--vectors", file("v.csv"),
                                   "--metrics", file("m.csv"), dir()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> vectors = lines(file("v.csv"));
    ASSERT_GT(vectors.size(), 1u);
    EXPECT_EQ(vectors[0], "pass,x,y,mx,my,drawn,width,height");
    std::map<int, int64_t> area, samples;
    for (size_t i = 1; i < vectors.size(); ++i) {
        const QStringList cells = QString::fromStdString(vectors[i]).split(',');
        ASSERT_EQ(cells.size(), 8) << vectors[i];
        area[cells[0].toInt()] += cells[6].toLongLong() * cells[7].toLongLong();
        ++samples[cells[0].toInt()];
    }
    const std::vector<std::string> metrics = lines(file("m.csv"));
    ASSERT_EQ(metrics.size(), 4u);
    const QStringList header = QString::fromStdString(metrics[0]).split(',');
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(area[pass], (352 / 16) * (288 / 16) * 256) << pass;
        const QStringList row = QString::fromStdString(metrics[size_t(pass) + 1]).split(',');
        EXPECT_EQ(row[header.indexOf("samples")].toLongLong(), samples[pass]);
        EXPECT_FALSE(row[header.indexOf("bits")].isEmpty());
    }
}

// A dense flow's --vectors: by default every 8th pixel from (4, 4), with
// --vectors-grid N every Nth from (N/2, N/2), 1 every pixel in row order,
// each row the same text whatever the grid. --hs-alpha and --hs-iterations
// reach the method: other values, another field.
TEST_F(Runner, DenseVectorsOnAGridOrEveryPixelAndHornSchunckOptions)
{
    auto vectors = [&](QStringList extra) {
        const RunnerResult r = runner(QStringList{"--method", "hs", "--count", "1", "--quiet", "--hs-iterations", "4",
                                                  "--vectors", file("v.csv")} + extra << dir());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<std::string> rows = lines(file("v.csv"));
        EXPECT_EQ(rows.at(0), "pass,x,y,mx,my,drawn");
        rows.erase(rows.begin());
        return rows;
    };
    const int width = 352, height = 288;
    const std::vector<std::string> every = vectors({"--vectors-grid", "1"});
    ASSERT_EQ(every.size(), size_t(width) * size_t(height));
    for (const auto& [grid, expected] : {std::pair{0, size_t(44 * 36)}, std::pair{8, size_t(44 * 36)},
                                         std::pair{5, size_t(70 * 58)}}) {
        SCOPED_TRACE(grid);
        const std::vector<std::string> rows = grid ? vectors({"--vectors-grid", QString::number(grid)}) : vectors({});
        ASSERT_EQ(rows.size(), expected);
        const int g = grid ? grid : 8;
        for (const std::string& row : rows) {
            int pass = -1, x = -1, y = -1;
            ASSERT_EQ(std::sscanf(row.c_str(), "%d,%d,%d,", &pass, &x, &y), 3) << row;
            EXPECT_EQ(x % g, g / 2);
            EXPECT_EQ(y % g, g / 2);
            EXPECT_EQ(every[size_t(y) * width + size_t(x)], row);
        }
    }
    // Fractional vectors, and every row its pixel's, in order.
    EXPECT_EQ(every[size_t(100) * width + 200].rfind("0,200,100,", 0), 0u);
    EXPECT_TRUE(std::any_of(every.begin(), every.end(), [](const std::string& r) { return r.find('.') != r.npos; }));
    EXPECT_NE(vectors({"--vectors-grid", "1", "--hs-iterations", "1"}), every);
    EXPECT_NE(vectors({"--vectors-grid", "1", "--hs-alpha", "3"}), every);
}

TEST_F(Runner, AllMethodsGiveAComparisonTableAndFilesNamedByMethod)
{
    const RunnerResult r = runner({"--method", "all", "--quiet", "--labels", file("labels.jsonl"), "--panel", file("panels"), dir()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* row : {"NTSS ", "TSS ", "Full Search ", "Optical Flow "}) EXPECT_NE(r.out.find(row), std::string::npos);
    EXPECT_NE(r.out.find("search points/sample"), std::string::npos);
    // The table has every figure --metrics has, rounded: Full Search's 49
    // points and mean length, the flow's mean length.
    const QString out = QString::fromStdString(r.out);
    // No bits per block for a pixel method; a block search's beside its points.
    EXPECT_TRUE(out.contains(QRegularExpression("\\nFull Search +3 +49\\.0 +- +\\d+\\.\\d{3} "))) << r.out;
    EXPECT_TRUE(out.contains(QRegularExpression("\\nES +3 +204\\.3 +\\d+\\.\\d{2} +\\d+\\.\\d{3} "))) << r.out;
    // Whole-pixel vectors, said in the column before the times (the search's, the pass's).
    EXPECT_TRUE(out.contains(QRegularExpression("\\nES +3 .* 1 +\\d+\\.\\d{2} +\\d+\\.\\d{2}\\n"))) << r.out;
    EXPECT_TRUE(out.contains(QRegularExpression("\\nOptical Flow +3 +- +- +\\d+\\.\\d{3} "))) << r.out;
    EXPECT_TRUE(out.contains(QRegularExpression("\\nNTSS +3 +\\d+\\.\\d "))) << r.out;
    for (const char* key : {"ntss", "tss", "full", "flow"}) {
        EXPECT_EQ(lines(file("labels-") + key + ".jsonl").size(), 4u) << key;
        EXPECT_TRUE(QFile::exists(file("panels/panel-") + key + "-2.png")) << key;
    }
}

// Side by side the methods read one store of the frames, each decoded once,
// the fast ones waiting for the slow beyond a window of frames: every vector
// is what each method alone finds, and every file the same however many
// methods work at once.
// The methods that read the frame store at their different speeds over a
// sequence longer than its window: the pixel methods and the block searches
// (the dense flows, a hundred times slower, would only make these runs long).
constexpr const char* sideBySide = "ntss,tss,full,flow,blocks";

TEST_F(Runner, MethodsSideBySideWriteWhatEachWritesAlone)
{
    FrameFolder longer; // more frames than the store's window
    ASSERT_TRUE(writeDemoSequence(longer.path(), 70));
    const QString input = QString::fromStdString(longer.path());
    auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing " + path.toUtf8());
    };
    const QStringList keys = {"tss", "flow", "es", "ds"};
    for (const char* jobs : {"1", "16"}) {
        SCOPED_TRACE(jobs);
        const QString dir = file("j") + jobs;
        const RunnerResult r = runner({"--method", sideBySide, "--quiet", "-j", jobs, "--vectors", dir + "v.csv", "--labels",
                                       dir + "l.jsonl", input});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        for (const QString& key : keys) {
            EXPECT_EQ(bytes(dir + "l-" + key + ".jsonl"), bytes(file("j1l-") + key + ".jsonl")) << key.toStdString();
            EXPECT_EQ(bytes(dir + "v-" + key + ".csv"), bytes(file("j1v-") + key + ".csv")) << key.toStdString();
        }
    }
    for (const QString& key : keys) {
        const RunnerResult r = runner({"--method", key, "--quiet", "--vectors", file("alone.csv"), input});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(bytes(file("alone.csv")), bytes(file("j1v-") + key + ".csv")) << key.toStdString();
    }
}

// A frame that cannot be read stops every method at it, named, and the
// methods waiting for a slower one are not left waiting.
TEST_F(Runner, ABadFrameStopsMethodsSideBySideNamingIt)
{
    FrameFolder longer;
    ASSERT_TRUE(writeDemoSequence(longer.path(), 70));
    longer.writeBytes(67, "BM not a bitmap");
    for (const char* jobs : {"1", "15"}) {
        const RunnerResult r = runner({"--method", sideBySide, "--quiet", "-j", jobs, QString::fromStdString(longer.path())});
        EXPECT_EQ(r.exitCode, 1) << jobs;
        EXPECT_NE(r.err.find(longer.path() + "/I (67).bmp"), std::string::npos) << r.err;
        EXPECT_NE(r.out.find("NTSS         66 passes"), std::string::npos) << r.out;
    }
}

// The demo's known motion is exact: Full Search, which finds the background
// and box motion at nearly every sample, comes close to it, and beats zero
// motion by far.
TEST_F(Runner, MetricsGiveEveryPassItsQualityAgainstTheKnownMotion)
{
    const RunnerResult r = runner({"--method", "all", "--quiet", "--metrics", file("m.csv"), dir()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* key : {"ntss", "tss", "full", "flow"}) {
        SCOPED_TRACE(key);
        const std::vector<std::string> rows = lines(file((std::string("m-") + key + ".csv").c_str()));
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0].rfind("method,pass,samples,points,mean_length,psnr,psnr_zero,epe,outliers,ms,dense_epe,", 0), 0u);
        const QStringList header = QString::fromStdString(rows[0]).split(',');
        for (int pass = 0; pass < 3; ++pass) {
            const QStringList cells = QString::fromStdString(rows[size_t(pass) + 1]).split(',');
            ASSERT_EQ(cells.size(), header.size());
            EXPECT_FALSE(cells[header.indexOf("dense_epe")].isEmpty());
            EXPECT_FALSE(cells[header.indexOf("density")].isEmpty());
            EXPECT_EQ(cells[header.indexOf("precision")].toStdString(), "1"); // whole pixels
            // The search alone is part of the pass.
            EXPECT_LT(cells[header.indexOf("search_ms")].toDouble(), cells[header.indexOf("ms")].toDouble());
            EXPECT_EQ(header.back(), "bits");
            EXPECT_TRUE(cells.back().isEmpty()); // a pixel method codes no vectors
            EXPECT_EQ(cells[0].toStdString(), key);
            EXPECT_EQ(cells[1].toInt(), pass);
            EXPECT_EQ(cells[3].isEmpty(), std::string(key) == "flow"); // it counts no search points
            EXPECT_FALSE(cells[7].isEmpty()); // the demo has its truth
            if (std::string(key) == "full") {
                EXPECT_LT(cells[7].toDouble(), 0.25);
                EXPECT_GT(cells[5].toDouble(), cells[6].toDouble() + 5);
            }
        }
    }
    EXPECT_NE(r.out.find("EPE"), std::string::npos) << r.out;
}

// With the truth known, the pass and summary lines give the dense EPE and
// Fl-all first, the figures at the samples after; without it, none of them.
TEST_F(Runner, PassAndSummaryLinesGiveTheDenseMeasuresFirst)
{
    const RunnerResult r = runner({"--method", "ds", "--count", "1", "--metrics", file("m.csv"), dir()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const QRegularExpression truth(", dense EPE ([0-9.]+) px, Fl-all ([0-9.]+) %, sampled EPE ([0-9.]+) px, "
                                   "outliers ([0-9.]+) %, [0-9.]+ ms");
    const QStringList out = QString::fromStdString(r.out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(out.size(), 2) << r.out; // the pass, the summary
    const std::vector<std::string> csv = lines(file("m.csv"));
    const QStringList header = QString::fromStdString(csv[0]).split(',');
    const QStringList row = QString::fromStdString(csv[1]).split(',');
    for (const QString& line : out) {
        const QRegularExpressionMatch m = truth.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        // One pass: its figures are the run's, rounded as --metrics' rows say.
        EXPECT_EQ(m.captured(1), QString::number(row[header.indexOf("dense_epe")].toDouble(), 'f', 3));
        EXPECT_EQ(m.captured(2), QString::number(100 * row[header.indexOf("fl_all")].toDouble(), 'f', 1));
        EXPECT_EQ(m.captured(3), QString::number(row[header.indexOf("epe")].toDouble(), 'f', 3));
    }
    FrameFolder still;
    for (int k = 0; k < 2; ++k) still.write(k, distinctFrame(uint32_t(k + 1)));
    const RunnerResult none = runner({"--method", "ds", QString::fromStdString(still.path())});
    ASSERT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(none.out.find("EPE"), std::string::npos) << none.out;
    EXPECT_EQ(none.out.find("Fl-all"), std::string::npos) << none.out;

    // The comparison table: the dense columns before the sampled EPE, only
    // where the truth is known.
    const QRegularExpression denseFirst(" gain +dense EPE +Fl-all +sampled EPE +outliers ");
    const QRegularExpression plain(" gain +EPE +outliers ");
    const RunnerResult table = runner({"--method", "ds,full", "--quiet", "--count", "1", dir()});
    ASSERT_EQ(table.exitCode, 0) << table.err;
    EXPECT_TRUE(QString::fromStdString(table.out).contains(denseFirst)) << table.out;
    const RunnerResult plainTable = runner({"--method", "ds,full", "--quiet", QString::fromStdString(still.path())});
    ASSERT_EQ(plainTable.exitCode, 0) << plainTable.err;
    EXPECT_TRUE(QString::fromStdString(plainTable.out).contains(plain)) << plainTable.out;
    EXPECT_EQ(plainTable.out.find("dense EPE"), std::string::npos) << plainTable.out;
}

// The report's figures are the figures of --metrics: every pass's row in the
// page is the CSV row, and its pictures are beside it.
TEST_F(Runner, TheReportHoldsTheMetricsOfEveryPassAndTheFirstPassPictures)
{
    const RunnerResult r = runner({"--method", "all,codec", "--quiet", "--metrics", file("m.csv"), "--report",
                                   file("report"), dir()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    QFile page(file("report") + "/index.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    std::vector<std::string> rows;
    static const QRegularExpression csv("data-csv=\"([^\"]*)\"");
    for (auto it = csv.globalMatch(html); it.hasNext();) rows.push_back(it.next().captured(1).toStdString());
    std::vector<std::string> expected;
    for (const MethodRow& m : methodRegistry()) {
        const std::vector<std::string> metrics = lines(file((std::string("m-") + m.key + ".csv").c_str()));
        ASSERT_EQ(metrics.size(), 4u) << m.key;
        expected.insert(expected.end(), metrics.begin() + 1, metrics.end());
        // The codec has no vectors in a folder of bitmaps: nothing to picture.
        EXPECT_EQ(QFile::exists(file("report") + "/flow-colours-" + m.key + ".png"), m.family != MethodFamily::codec)
            << m.key;
    }
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(html.contains("<svg"));
    EXPECT_TRUE(html.contains(dir()));
}

// The passes the report's picture rows show (data-pass of each method's row).
QStringList picturedPasses(const QString& page)
{
    QFile f(page);
    if (!f.open(QIODevice::ReadOnly)) return {"no page"};
    const QString html = QString::fromUtf8(f.readAll());
    QStringList passes;
    static const QRegularExpression row("class=\"row-name\" data-pass=\"(-?[0-9]+)\"");
    for (auto it = row.globalMatch(html); it.hasNext();) passes << it.next().captured(1);
    return passes;
}

// The pictures are of the pass asked for, vectors on frame among them, every
// method at one scale, the truth's colours and an end-point error map beside.
TEST_F(Runner, TheReportPicturesThePassAskedForAtOneScale)
{
    const RunnerResult r = runner({"--method", "classic", "--quiet", "--report", file("r"), "--report-pass", "1", dir()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(picturedPasses(file("r") + "/index.html"), QStringList(8, "1"));
    QFile page(file("r") + "/index.html");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_EQ(html.count("<h3 data-pass=\"1\">Every method at pass 1 (frames 1 and 2)</h3>"), 1);
    EXPECT_EQ(html.count("Flow colours and arrows of the truth and of every method scale to"), 1);
    for (const char* name : {"vectors-on-frame-ds.png", "epe-map-ds.png", "truth-colours.png", "chart-psnr.csv"})
        EXPECT_TRUE(QFile::exists(file("r") + "/" + name)) << name;
    EXPECT_EQ(runner({"--method", "ds", "--report-pass", "-2", dir()}).exitCode, 2);
}

// By default every method is pictured at one pair, the one with the most
// motion: with truth the longest mean known motion (here pair 1's, made
// three times the others'), without the largest luma change (frames 2 and 3,
// after three equal frames).
TEST_F(Runner, TheReportPicturesEveryMethodAtThePairWithTheMostMotion)
{
    FlowTruth faster = demoTruth(1);
    for (float& c : faster.uv) c *= 3;
    ASSERT_TRUE(writeFlowFile(folder.path() + "/I (1).flo", faster));
    const QStringList methods{"--method", "ntss,flow,ds,es,hs", "--quiet", "--count", "3"};
    const RunnerResult withTruth = runner(QStringList(methods) << "--report" << file("t") << dir());
    ASSERT_EQ(withTruth.exitCode, 0) << withTruth.err;
    EXPECT_EQ(picturedPasses(file("t") + "/index.html"), QStringList(5, "1"));

    FrameFolder still;
    ASSERT_TRUE(writeFrameSequence(still.path(), 4, [](int n) { return demoFrame(n < 3 ? 0 : 3); },
                                   [](int n) { return demoTruth(n); }));
    for (int k = 0; k < 3; ++k) QFile::remove(QString::fromStdString(still.path()) + "/I (" + QString::number(k) + ").flo");
    const RunnerResult without =
        runner(QStringList(methods) << "--report" << file("n") << QString::fromStdString(still.path()));
    ASSERT_EQ(without.exitCode, 0) << without.err;
    EXPECT_EQ(picturedPasses(file("n") + "/index.html"), QStringList(5, "2"));
    EXPECT_FALSE(QFile::exists(file("n") + "/epe-map-ds.png")); // no truth, no error map
}

// A bad truth costs its pass the dense measures, not the run.
TEST_F(Runner, ABadTruthFileIsNamedAndTheRunGoesOn)
{
    QFile bad(dir() + "/I (1).flo");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("PIEH");
    bad.close();
    const RunnerResult r = runner({"--method", "ntss", "--quiet", "--count", "3", "--metrics", file("m.csv"), dir()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("I (1).flo"), std::string::npos) << r.err;
    EXPECT_EQ(lines(file("m.csv")).size(), 4u); // the header and every pass
}

TEST_F(Runner, SavesThePanelAsTheWindowShowsIt)
{
    ASSERT_EQ(runner({"--method", "full", "--quiet", "--count", "1", "--panel", file("p"), dir()}).exitCode, 0);
    const QImage panel(file("p/panel-0.png"));
    ASSERT_EQ(panel.size(), QSize(352, 288));
    EXPECT_EQ(fromQRgb(panel.pixel(0, 0)), clBlue);
    EXPECT_EQ(fromQRgb(panel.pixel(351, 287)), clBlue);
    int blue = 0, face = 0;
    for (int y = 1; y < 287; ++y)
        for (int x = 1; x < 351; ++x) {
            blue += fromQRgb(panel.pixel(x, y)) == clBlue;
            face += fromQRgb(panel.pixel(x, y)) == clBtnFace;
        }
    EXPECT_GT(blue, 1872 * 4); // lines and dots of the moved samples
    EXPECT_EQ(fromQRgb(panel.pixel(5, 5)), clBlue); // the dot of sample (5, 5)
    // Its vector runs up and left from the match (7, 6), which is its first pixel.
    EXPECT_EQ(fromQRgb(panel.pixel(7, 6)), clBlue);
    EXPECT_EQ(fromQRgb(panel.pixel(8, 6)), clBtnFace);
    EXPECT_EQ(blue + face, 350 * 286);
}

TEST_F(Runner, TheWindowShowsTheSameLabelsAsTheRunner)
{
    const RunnerResult r = runner({"--method", "all,codec", "--quiet", "--labels", file("labels.jsonl"), dir()});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The window: each command from its menu, its timer ticking in the event loop.
    folder.confirmDialogs();
    Form1->Edit1->SetText("3");
    for (const MethodEntry& m : methodTable()) {
        m.menuItem->Click();
        TTimer* timer = m.timer;
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!timer->Enabled()) loop.quit();
        });
        poll.start(5);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        ASSERT_FALSE(timer->Enabled());

        const QJsonObject last =
            QJsonDocument::fromJson(QByteArray::fromStdString(lines(file("labels-") + m.row->key + ".jsonl").back())).object();
        const std::pair<const char*, TLabel*> labels[] = {
            {"Label5", Form1->Label5},   {"Label6", Form1->Label6},   {"Label9", Form1->Label9},
            {"Label12", Form1->Label12}, {"Label14", Form1->Label14}, {"Label15", Form1->Label15},
            {"Label17", Form1->Label17}, {"Label18", Form1->Label18}};
        for (const auto& [name, label] : labels)
            EXPECT_EQ(label->Caption(), last[name].toString().toStdString()) << m.row->key << " " << name;
    }
}

} // namespace

namespace {

// The first line where got differs from the expected file, with both lines;
// empty when every line of expected is there (got may go on beyond it).
std::string firstDifference(const std::vector<std::string>& got, const QString& expectedPath)
{
    const std::vector<std::string> want = lines(expectedPath);
    if (want.empty()) return "no expected lines in " + expectedPath.toStdString();
    for (size_t i = 0; i < want.size(); ++i) {
        const std::string have = i < got.size() ? got[i] : "(nothing)";
        if (have != want[i])
            return expectedPath.toStdString() + " line " + std::to_string(i + 1) + ": expected\n  " + want[i] +
                   "\ngot\n  " + have;
    }
    return "";
}

// Every vector and label text of all four methods over a 5-frame demo
// sequence, as digests taken from the plain implementation before any speed
// work: a faster path must give exactly these files. tests/golden/ holds the
// labels and the vectors of the first pass as text, so that a difference is
// shown where it starts.
TEST(Golden, EveryVectorAndLabelStaysAsTheReferenceImplementationGaveThem)
{
    FrameFolder folder;
    ASSERT_TRUE(writeDemoSequence(folder.path(), 5));
    QTemporaryDir out;
    struct Digest {
        const char* method;
        const char* vectors;
        const char* labels;
    };
    const Digest digests[] = {
        {"ntss", "60cc915921549240c8e74e7cedf4ee91ee6e758a7800df8ea29b0ec1974cf5db",
         "176a265d2cb7ff7ec4d6e31c8a821270e1b1fce2499be2b7ca99ee463b44294c"},
        {"tss", "f3973ec408ae150060898eb54794e629d86f26b11645d942196b0380da24a68e",
         "5c146a38f9fc8d6848acafa241195c08d3e2dda7a2de99cbad0635e108dace5e"},
        {"full", "15d6f0cca688312d2401021e36ec7a17edc1d87744857831c2a013bfa8fae36d",
         "c577dac4b207e6fedbfcf9285b691f6cff55bcd684e5c0770069afb957bdf937"},
        {"flow", "999235366fb2fd486515321e33ce610a4bac974764409d9bdceb409cb9651590",
         "7e9eeb98e2761315a15e289d0d61446ab9040205db17e4d713121e75c662464c"},
    };
    auto sha256 = [](const QString& path) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
    };
    for (const Digest& d : digests) {
        const QString csv = out.path() + "/v.csv", jsonl = out.path() + "/l.jsonl";
        const RunnerResult r = runner({"--method", d.method, "--quiet", "--vectors", csv, "--labels", jsonl,
                                       QString::fromStdString(folder.path())});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const QString golden = QString(MECOMPARE_SOURCE_DIR "/tests/golden/");
        EXPECT_EQ(firstDifference(lines(csv), golden + "vectors-" + d.method + ".csv"), "") << d.method;
        EXPECT_EQ(firstDifference(lines(jsonl), golden + "labels-" + d.method + ".jsonl"), "") << d.method;
        EXPECT_EQ(sha256(csv), d.vectors) << d.method;
        EXPECT_EQ(sha256(jsonl), d.labels) << d.method;
    }
}

} // namespace
