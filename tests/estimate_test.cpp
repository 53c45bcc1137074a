// --estimate NAME=DIR: another method's results imported and scored as a
// method: the truth itself scores 0, a known shift its known EPE, KITTI's
// PNG reads as its truth reader says, a pair without an estimate is named
// and left out of that method's means, and NAME=DIR is checked.
#include "tests/support.h"
#include "methods/flow_readers.h"

#include "core/flow_truth.h"
#include "sources/dataset_layouts.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <map>

#include <gtest/gtest.h>

namespace {

const QString rubberWhale = QString(MECOMPARE_SOURCE_DIR "/tests/data/rubberwhale-crop");

// The value of column `name` in the first row of a CSV file.
std::string csvCell(const QString& path, const std::string& name)
{
    const std::vector<std::string> rows = lines(path);
    const QStringList header = QString::fromStdString(rows.at(0)).split(',');
    const int at = header.indexOf(QString::fromStdString(name));
    EXPECT_GE(at, 0) << name;
    return QString::fromStdString(rows.at(1)).split(',').at(at).toStdString();
}

FlowTruth truthOfRubberWhale() { return readFlowFile((rubberWhale + "/I (0).flo").toStdString(), 160, 128); }

// The truth moved by (du, dv) where it is known.
FlowTruth shiftedBy(FlowTruth t, float du, float dv)
{
    for (size_t i = 0; i < t.uv.size(); i += 2)
        if (std::fabs(t.uv[i]) <= FlowTruth::unknownAbove) t.uv[i] += du, t.uv[i + 1] += dv;
    return t;
}

class Estimates : public testing::Test {
protected:
    QString out(const QString& name) const { return dir.filePath(name); }
    QString folder(const QString& name) const
    {
        QDir().mkpath(out(name));
        return out(name);
    }
    // A copy of the RubberWhale crop (frames and truth) as folder name.
    QString sequence(const QString& name) const
    {
        const QString seq = folder(name);
        for (const char* file : {"I (0).bmp", "I (1).bmp", "I (0).flo"})
            EXPECT_TRUE(QFile::copy(rubberWhale + "/" + file, seq + "/" + file));
        return seq;
    }
    QTemporaryDir dir;
};

} // namespace

// The truth imported as a method scores 0 on every dense measure; the truth
// moved by (3, 4) scores 5 px at every pixel, and as many pixels as the truth
// knows are compared; the imported method has no time and no search points.
TEST_F(Estimates, AnImportedFloScoresAsTheTruthReaderSays)
{
    const QString seq = sequence("seq");
    const QString shifted = folder("shifted");
    ASSERT_TRUE(writeFlowFile((shifted + "/moved-0.flo").toStdString(), shiftedBy(truthOfRubberWhale(), 3, 4)));
    // The truth's own folder: "I (0).flo" is found by the truth's name.
    const RunnerResult r = runner({"--estimate", "truth=" + seq, "--estimate", "moved=" + shifted, "--quiet",
                                   "--metrics", out("m.csv"), seq});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const QString truthCsv = out("m-truth.csv"), movedCsv = out("m-moved.csv");
    EXPECT_EQ(csvCell(truthCsv, "dense_epe"), "0");
    EXPECT_EQ(csvCell(truthCsv, "fl_all"), "0");
    EXPECT_EQ(csvCell(truthCsv, "density"), "1");
    EXPECT_EQ(csvCell(truthCsv, "ms"), "");
    EXPECT_EQ(csvCell(truthCsv, "points"), "");
    EXPECT_NEAR(std::stod(csvCell(movedCsv, "dense_epe")), 5.0, 1e-5);
    EXPECT_EQ(csvCell(movedCsv, "fl_all"), "1");
    EXPECT_EQ(csvCell(movedCsv, "density"), "1");
    // The comparison table: a row per imported method, without times.
    EXPECT_NE(r.out.find("truth  "), std::string::npos) << r.out;
}

// A KITTI 16-bit PNG of the same name is read where no .flo is: a motion of
// (3.5, 3.75) against a truth of (0.5, -0.25) is 5 px; its invalid pixels
// (B = 0, the left quarter) have no estimate.
TEST_F(Estimates, AKittiPngEstimateIsReadByItsExtension)
{
    const QString seq = folder("seq");
    for (const char* file : {"I (0).bmp", "I (1).bmp"}) ASSERT_TRUE(QFile::copy(rubberWhale + "/" + file, seq + "/" + file));
    const int w = 160, h = 128;
    FlowTruth truth{w, h, std::vector<float>(2 * w * h)};
    for (size_t i = 0; i < truth.uv.size(); i += 2) truth.uv[i] = 0.5f, truth.uv[i + 1] = -0.25f;
    ASSERT_TRUE(writeFlowFile((seq + "/I (0).flo").toStdString(), truth));
    QImage png(w, h, QImage::Format_RGBX64);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<QRgba64*>(png.scanLine(y))[x] =
                QRgba64::fromRgba64(uint16_t(32768 + 3.5 * 64), uint16_t(32768 + 3.75 * 64), x < w / 4 ? 0 : 1, 65535);
    const QString kitti = folder("kitti");
    ASSERT_TRUE(png.save(kitti + "/png-0.png"));
    const RunnerResult r = runner({"--estimate", "png=" + kitti, "--quiet", "--metrics", out("m.csv"), seq});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(csvCell(out("m.csv"), "dense_epe"), "5");
    EXPECT_EQ(csvCell(out("m.csv"), "density"), "0.75");
}

// Over a data set, a sequence without an estimate file and one whose file
// is no flow are each named on a line of their own and left out of the
// method's means: its mean row covers the one pair it has, and says so.
TEST_F(Estimates, AMissingEstimateIsNamedAndLeftOutOfTheMeans)
{
    const QString data = folder("data");
    sequence("data/a");
    sequence("data/b");
    sequence("data/c");
    const QString mine = folder("mine");
    QDir().mkpath(mine + "/a");
    QDir().mkpath(mine + "/c");
    ASSERT_TRUE(QFile::copy(rubberWhale + "/I (0).flo", mine + "/a/mine-0.flo"));
    {
        QFile bad(mine + "/c/mine-0.flo");
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not a flow file");
    }
    const RunnerResult r = runner({"--method", "es", "--estimate", "mine=" + mine, "--quiet", "--dataset", data});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("b: mine pass 0 left out: no estimate \"" + (mine + "/b/mine-0.flo").toStdString() + "\"\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("c: mine pass 0 left out: Flow file is not valid: \"" + (mine + "/c/mine-0.flo").toStdString()),
              std::string::npos)
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
    // The mean row of the imported method: one pair of three, EPE 0; ES
    // over all three.
    bool mineMean = false, esMean = false;
    for (const QString& line : QString::fromStdString(r.out).split('\n')) {
        const QStringList cells = line.simplified().split(' ');
        if (cells.size() < 5 || cells[0] != "mean") continue;
        if (cells[1] == "mine") {
            mineMean = true;
            EXPECT_EQ(cells.mid(2, 5).join(' '), "imported 1 of 3 0.000") << line.toStdString();
        }
        if (cells[1] == "ES") {
            esMean = true;
            EXPECT_EQ(cells.mid(2, 2).join(' '), "block 3") << line.toStdString();
        }
    }
    EXPECT_TRUE(mineMean && esMean) << r.out;
}

// NAME=DIR is checked before anything runs, each fault a line of its own.
TEST_F(Estimates, BadNamesAndFoldersAreUsageErrors)
{
    const QString seq = sequence("seq");
    struct Case {
        QStringList args;
        std::string inError;
    };
    const Case cases[] = {
        {{"--estimate"}, "--estimate needs NAME=DIR"},
        {{"--estimate", "mine"}, "--estimate 'mine': needs NAME=DIR"},
        {{"--estimate", "=" + seq}, "needs a NAME before '='"},
        {{"--estimate", "mine="}, "needs a folder after '='"},
        {{"--estimate", "-x=" + seq}, "NAME takes letters, digits"},
        {{"--estimate", "a/b=" + seq}, "NAME takes letters, digits"},
        {{"--estimate", "my net=" + seq}, "NAME takes letters, digits"},
        {{"--estimate", "ds=" + seq}, "NAME 'ds' is a method's name already"},
        {{"--estimate", "all=" + seq}, "NAME 'all' is a method's name already"},
        {{"--estimate", "mine=" + out("nowhere")}, "no folder \"" + out("nowhere").toStdString() + "\""},
        {{"--estimate", "mine=" + seq, "--estimate", "mine=" + seq}, "NAME 'mine' is given twice"},
        {{"--estimate", "mine=" + seq + "/I (0).flo"}, "no folder"},
    };
    for (const Case& c : cases) {
        const RunnerResult r = runner(QStringList{"--quiet", seq} + c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_NE(r.err.find(c.inError), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// Each layout's estimates are named as its truth below the truth folder.
TEST(EstimateNames, EachLayoutNamesItsEstimatesAsItsTruth)
{
    const std::map<std::string, std::string> expected = {
        {"Middlebury", "{scene}/flow{digits}.flo"}, {"MPI-Sintel", "{scene}/{stem}.flo"},
        {"KITTI 2015", "{stem}.png"},               {"KITTI 2012", "{stem}.png"},
        {"HD1K", "{stem}.png"},                     {"FlyingChairs", "{id}_flow.flo"},
        {"Spring", "{scene}/flow_FW_left/flow_FW_left_{digits}.flo5"},
    };
    for (const LayoutRow& row : layoutTable()) {
        if (!*row.flow) continue; // no truth, nothing to score
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(expected.count(row.name));
        EXPECT_EQ(estimatePattern(row), expected.at(row.name));
    }
}

// A Sintel layout and a network's output folder beside it: the pass's own
// folder first (clean/alley_1/...), else the scene's (alley_1/...); KITTI's
// output folder holds its PNGs as flow_occ does.
TEST_F(Estimates, AnOutputFolderLaidOutAsTheTruthJustWorks)
{
    constexpr int w = 48, h = 32;
    auto flo = [&](const QString& path, float u) {
        QDir().mkpath(QFileInfo(path).path());
        FlowTruth t{w, h, std::vector<float>(2 * w * h)};
        for (size_t i = 0; i < t.uv.size(); i += 2) t.uv[i] = u;
        ASSERT_TRUE(writeFlowFile(path.toStdString(), t));
    };
    auto picture = [&](const QString& path, int n) {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(shifted(distinctFrame(7), n, 0).copy(0, 0, w, h).save(path));
    };
    const QString sintel = out("data/sintel");
    for (int n = 1; n <= 3; ++n)
        picture(sintel + QString("/training/clean/alley_1/frame_%1.png").arg(n, 4, 10, QChar('0')), n);
    flo(sintel + "/training/flow/alley_1/frame_0001.flo", 1);
    flo(sintel + "/training/flow/alley_1/frame_0002.flo", 1);
    const QString net = out("net");
    flo(net + "/clean/alley_1/frame_0001.flo", 1); // the pass's own folder: EPE 0
    flo(net + "/alley_1/frame_0001.flo", 9);       // not read: the pass's folder comes first
    flo(net + "/alley_1/frame_0002.flo", 4);       // the scene's: EPE 3
    const RunnerResult r = runner({"--estimate", "net=" + net, "--quiet", "--dataset", out("data")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Motions 1 and 4 read (a mean length of 2.5, not 5), EPE 0 and 3.
    EXPECT_NE(r.out.find("net          2 passes, length 2.500 px"), std::string::npos) << r.out;
    const QString table = QString::fromStdString(r.out).replace(QRegularExpression(" +"), " ");
    EXPECT_TRUE(table.contains("\nsintel/clean/alley_1 net imported 2 1.500 ")) << r.out;
}

// Where the truth has an occlusion mask, the table of one sequence shows the
// non-occluded and occluded parts beside the whole; its heading says how
// the block searches matched and each figure's unit and decimals.
TEST_F(Estimates, TheTableHasNocOccColumnsWhereMasksExist)
{
    const QString seq = sequence("seq");
    QImage mask(160, 128, QImage::Format_Grayscale8);
    mask.fill(0);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 40; ++x) mask.setPixel(x, y, 255);
    ASSERT_TRUE(mask.save(seq + "/I (0).occ.png"));
    RunnerResult r = runner({"--method", "es", "--estimate", "truth=" + seq, "--quiet", seq});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const QString out = QString::fromStdString(r.out).replace(QRegularExpression(" +"), " ");
    EXPECT_TRUE(out.contains("\nDirection: block searches backward (T + 1 matched in T);")) << r.out;
    EXPECT_TRUE(out.contains("dense EPE, EPE noc, EPE occ and sampled EPE in px to 3 decimals")) << r.out;
    EXPECT_TRUE(out.contains("Fl-all, Fl noc, Fl occ and outliers in % to 1 decimal")) << r.out;
    EXPECT_TRUE(out.contains(" dense EPE Fl-all EPE noc EPE occ Fl noc Fl occ sampled EPE ")) << r.out;
    EXPECT_TRUE(out.contains("\ntruth 1 - - 1.461 - - 42.12 27.08 15.05 0.000 0.0 0.000 0.000 0.0 0.0 0.000 ")) << r.out;

    QFile::remove(seq + "/I (0).occ.png"); // no mask: no noc/occ columns
    r = runner({"--method", "es", "--estimate", "truth=" + seq, "--quiet", seq});
    EXPECT_EQ(r.out.find("EPE noc"), std::string::npos) << r.out;
}

// An estimate's format is its file's extension, in any case; other files
// have none.
TEST(EstimateFormats, TheExtensionNamesTheFormatInAnyCase)
{
    const struct {
        const char* path;
        const char* extension; // of the format found; null for none
    } cases[] = {{"out/frame_0001.flo", ".flo"}, {"OUT/FRAME.FLO", ".flo"},   {"a/b.Flo5", ".flo5"},
                 {"000000_10.png", ".png"},      {"x.PNG", ".png"},           {"x.flo.txt", nullptr},
                 {"flo", nullptr},               {"x.flo5.bak", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const FlowFormatRow* row = flowFormatOfPath(c.path);
        if (!c.extension) {
            EXPECT_EQ(row, nullptr);
            continue;
        }
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->extension, c.extension);
    }
}
