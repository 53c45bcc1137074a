// The benchmarks' layouts as downloaded, built here in their true folder
// names and formats a few pixels large: what --dataset finds in each, the
// pairs it evaluates, a sequence left out with its message, and KITTI's
// 16-bit PNG truth against OpenCV's reading of it.
#include "tests/support.h"

#include "core/exceptions.h"
#include "core/flow_truth.h"
#include "core/kitti_flow.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

#include <gtest/gtest.h>

namespace {

const QString rubberWhale = QString(MECOMPARE_SOURCE_DIR "/tests/data/rubberwhale-crop");

constexpr int W = 48, H = 32;

QImage frame(int n, bool grey = false)
{
    const QImage f = shifted(distinctFrame(7), n, 0).copy(0, 0, W, H);
    return grey ? f.convertToFormat(QImage::Format_Grayscale8) : f;
}

void put(const QString& path, const QImage& image)
{
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

void putFlo(const QString& path, float u = 1, float v = 0)
{
    QDir().mkpath(QFileInfo(path).path());
    FlowTruth t{W, H, std::vector<float>(2 * W * H), {}};
    for (size_t i = 0; i < t.uv.size(); i += 2) t.uv[i] = u, t.uv[i + 1] = v;
    ASSERT_TRUE(writeFlowFile(path.toStdString(), t));
}

// KITTI's form: u = (R - 2^15) / 64, v = (G - 2^15) / 64, valid where B != 0;
// valid on the left half (occ) or its left quarter (noc) when asked.
QImage kittiPng(double u, double v, int validColumns = W)
{
    QImage png(W, H, QImage::Format_RGBX64);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            reinterpret_cast<QRgba64*>(png.scanLine(y))[x] = QRgba64::fromRgba64(
                uint16_t(32768 + u * 64 + x), uint16_t(32768 + v * 64 - y), x < validColumns ? 1 : 0, 65535);
    return png;
}

void putMiddlebury(const QString& root)
{
    for (const char* name : {"RubberWhale", "Other"})
        for (int n : {7, 8, 9, 10, 11, 12, 13, 14}) // the all-frames variant
            put(root + "/other-data/" + name + QString("/frame%1.png").arg(n, 2, 10, QChar('0')),
                QImage(rubberWhale + (n == 11 ? "/I (1).bmp" : "/I (0).bmp")));
    for (const char* name : {"RubberWhale", "Other"})
        ASSERT_TRUE(QFile::copy(rubberWhale + "/I (0).flo", root + "/other-gt-flow/" + name + "/flow10.flo") ||
                    (QDir().mkpath(root + "/other-gt-flow/" + name) &&
                     QFile::copy(rubberWhale + "/I (0).flo", root + "/other-gt-flow/" + name + "/flow10.flo")));
    put(root + "/eval-data/Army/frame10.png", frame(0));
    put(root + "/eval-data/Army/frame11.png", frame(1));
}

void putSintel(const QString& root)
{
    for (const char* pass : {"clean", "final"})
        for (int n = 1; n <= 3; ++n) {
            put(root + "/training/" + pass + QString("/alley_1/frame_%1.png").arg(n, 4, 10, QChar('0')), frame(n));
            put(root + "/training/" + pass + QString("/cave_2/frame_%1.png").arg(n, 4, 10, QChar('0')), frame(n));
        }
    for (int n = 1; n <= 2; ++n) {
        const QString f = QString("frame_%1").arg(n, 4, 10, QChar('0'));
        putFlo(root + "/training/flow/alley_1/" + f + ".flo");
        QImage occ(W, H, QImage::Format_Grayscale8);
        occ.fill(0);
        for (int y = 0; y < H; ++y) occ.scanLine(y)[0] = 1; // any non-zero value marks
        put(root + "/training/occlusions/alley_1/" + f + ".png", occ);
        put(root + "/training/invalid/alley_1/" + f + ".png", QImage(W, H, QImage::Format_Grayscale8).copy());
    }
    putFlo(root + "/training/flow/cave_2/frame_0002.flo"); // frame_0001.flo missing: one pair, from 0002
}

} // namespace

// A root holding each layout in a folder of its own: the listing names
// every layout and sequence with its pairs with truth, the table a row per
// sequence; a sequence whose truth stops short in the middle is left out
// with the file named, and the run ends with 1.
TEST(Layouts, EachLayoutIsFoundWithItsSequencesAndPairs)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("data");
    putMiddlebury(root + "/middlebury");
    putSintel(root + "/MPI-Sintel-complete");
    for (int id = 0; id < 2; ++id) {
        const QString k15 = root + "/kitti2015/training/", k12 = root + "/kitti2012/training/";
        const QString stem = QString("%1").arg(id, 6, 10, QChar('0'));
        for (int n : {10, 11}) {
            put(k15 + "image_2/" + stem + "_" + QString::number(n) + ".png", frame(n - 10));
            put(k12 + "image_0/" + stem + "_" + QString::number(n) + ".png", frame(n - 10, true));
        }
        for (const QString& k : {k15, k12}) {
            put(k + "flow_occ/" + stem + "_10.png", kittiPng(1, 0));
            put(k + "flow_noc/" + stem + "_10.png", kittiPng(1, 0, W / 2));
        }
    }
    for (int n = 0; n < 3; ++n)
        put(root + "/hd1k/hd1k_input/image_2/" + QString("000004_%1.png").arg(n, 4, 10, QChar('0')), frame(n));
    for (int n = 0; n < 2; ++n)
        put(root + "/hd1k/hd1k_flow_gt/flow_occ/" + QString("000004_%1.png").arg(n, 4, 10, QChar('0')), kittiPng(1, 0));
    for (int id : {1, 2}) {
        const QString stem = root + "/FlyingChairs_release/data/" + QString("%1").arg(id, 5, 10, QChar('0'));
        put(stem + "_img1.ppm", frame(0));
        put(stem + "_img2.ppm", frame(1));
        putFlo(stem + "_flow.flo");
    }
    // A Sintel scene whose truth has a hole: frame_0002.flo missing between two others.
    for (int n = 1; n <= 4; ++n)
        put(root + "/MPI-Sintel-complete/training/clean/" + QString("bamboo_3/frame_%1.png").arg(n, 4, 10, QChar('0')), frame(n));
    putFlo(root + "/MPI-Sintel-complete/training/flow/bamboo_3/frame_0001.flo");
    putFlo(root + "/MPI-Sintel-complete/training/flow/bamboo_3/frame_0003.flo");

    // Each sequence's metrics file named by its folders, which a file name cannot hold as they are.
    const QString metrics = dir.filePath("m.csv");
    const RunnerResult r =
        runner({"--method", "es", "--quiet", "--direction", "forward", "--metrics", metrics, "--dataset", root});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_TRUE(QFile::exists(dir.filePath("m-MPI-Sintel-complete-clean-alley_1-es.csv"))) << r.err;
    const std::string bamboo = "mecompare-run: MPI-Sintel-complete/clean/bamboo_3: the truth \"";
    EXPECT_NE(r.err.find(bamboo), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("training/flow/bamboo_3/frame_0002.flo\" is missing"), std::string::npos) << r.err;
    struct Listed {
        const char* line;
        const char* row; // its row in the table, or empty
    };
    const Listed listed[] = {
        {"FlyingChairs at \"", ""},
        {"  FlyingChairs_release/00001: 1 pair with truth", "FlyingChairs_release/00001 ES block 1"},
        {"  FlyingChairs_release/00002: 1 pair with truth", "FlyingChairs_release/00002 ES block 1"},
        {"HD1K at \"", ""},
        {"  hd1k/000004: 2 pairs with truth", "hd1k/000004 ES block 2"},
        {"KITTI 2012 at \"", ""},
        {"  kitti2012/000000: 1 pair with truth", "kitti2012/000000 ES block 1"},
        {"  kitti2015/000001: 1 pair with truth", "kitti2015/000001 ES block 1"},
        {"  MPI-Sintel-complete/clean/alley_1: 2 pairs with truth", "MPI-Sintel-complete/clean/alley_1 ES block 2"},
        {"  MPI-Sintel-complete/final/alley_1: 2 pairs with truth", "MPI-Sintel-complete/final/alley_1 ES block 2"},
        {"  MPI-Sintel-complete/clean/cave_2: 1 pair with truth", "MPI-Sintel-complete/clean/cave_2 ES block 1"},
        {"  MPI-Sintel-complete/clean/bamboo_3: left out (the truth \"", ""},
        {"  middlebury/RubberWhale: 1 pair with truth", "middlebury/RubberWhale ES block 1"},
        {"  middlebury/eval/Army: no truth, not evaluated", ""},
    };
    // The table's columns are padded: compare with single spaces.
    const std::string out = QString::fromStdString(r.out).replace(QRegularExpression(" +"), " ").toStdString();
    for (const Listed& l : listed) {
        SCOPED_TRACE(l.line);
        EXPECT_NE(r.out.find(l.line), std::string::npos) << r.out;
        if (*l.row) {
            EXPECT_NE(out.find(std::string("\n") + l.row), std::string::npos) << out;
        }
    }
    EXPECT_EQ(r.out.find("\nmiddlebury/eval/Army "), std::string::npos);
}

// Middlebury as downloaded (the all-frames variant) gives the dense
// figures of the converted folder, the one pair 10 -> 11 evaluated.
TEST(Layouts, MiddleburyAsDownloadedMatchesTheConvertedFolder)
{
    QTemporaryDir dir;
    putMiddlebury(dir.filePath("mb"));
    const RunnerResult layout = runner({"--method", "es", "--quiet", "--direction", "forward", "--dataset", dir.filePath("mb")});
    QDir().mkpath(dir.filePath("converted/RubberWhale"));
    for (const char* f : {"I (0).bmp", "I (1).bmp", "I (0).flo"})
        ASSERT_TRUE(QFile::copy(rubberWhale + "/" + f, dir.filePath("converted/RubberWhale/") + f));
    const RunnerResult converted =
        runner({"--method", "es", "--quiet", "--direction", "forward", "--dataset", dir.filePath("converted")});
    ASSERT_EQ(layout.exitCode, 0) << layout.err;
    ASSERT_EQ(converted.exitCode, 0) << converted.err;
    auto row = [](const std::string& out) {
        for (const QString& line : QString::fromStdString(out).split('\n'))
            if (line.startsWith("RubberWhale ") && line.contains(" ES ")) {
                QStringList cells = line.simplified().split(' ');
                return cells.mid(0, cells.size() - 2).join(' ').toStdString(); // without the times
            }
        return std::string();
    };
    EXPECT_NE(row(converted.out), "");
    EXPECT_EQ(row(layout.out), row(converted.out));
    EXPECT_NE(layout.out.find("  Other: 1 pair with truth"), std::string::npos) << layout.out;
}

// KITTI's PNG truth as OpenCV reads it (u, v and validity per pixel);
// occluded = valid in flow_occ but not in flow_noc; a PNG of 8 bits, of
// another size or cut short is refused by name.
TEST(Layouts, KittiPngTruthReadsAsOpenCvReadsIt)
{
    QTemporaryDir dir;
    const QString occ = dir.filePath("occ.png"), noc = dir.filePath("noc.png");
    put(occ, kittiPng(-3.25, 120.5, W - 5));
    put(noc, kittiPng(-3.25, 120.5, 9));
    const FlowTruth t = readKittiFlow(occ.toStdString(), W, H);
    QProcess py;
    py.start("/usr/bin/python3", {"-c", R"(
import sys, cv2, numpy as np
a = cv2.imread(sys.argv[1], cv2.IMREAD_UNCHANGED).astype(np.float64)  # B, G, R
u, v, valid = (a[:, :, 2] - 2**15) / 64, (a[:, :, 1] - 2**15) / 64, a[:, :, 0] != 0
print(' '.join('%r %r %d' % (u[y, x], v[y, x], valid[y, x]) for y in range(a.shape[0]) for x in range(a.shape[1])))
)", occ});
    ASSERT_TRUE(py.waitForFinished(60000));
    if (py.exitCode() != 0) GTEST_SKIP() << "no python3 with cv2: " << py.readAllStandardError().toStdString();
    const QStringList values = QString(py.readAllStandardOutput()).trimmed().split(' ');
    ASSERT_EQ(values.size(), 3 * W * H);
    int wrong = 0;
    for (int i = 0; i < W * H; ++i) {
        double u, v;
        const bool known = t.at(i % W, i / W, u, v);
        wrong += known != (values[3 * i + 2] == "1");
        if (known) wrong += u != values[3 * i].toDouble() || v != values[3 * i + 1].toDouble();
    }
    EXPECT_EQ(wrong, 0);
    const std::vector<uint8_t> occluded = kittiOcclusion(t, noc.toStdString());
    EXPECT_EQ(occluded[8], 0);
    EXPECT_EQ(occluded[9], 1);
    EXPECT_EQ(occluded[W - 5], 0); // unknown in both: not occluded, not counted
    EXPECT_EQ(std::count(occluded.begin(), occluded.end(), 1), (W - 5 - 9) * H);

    QImage eight = kittiPng(0, 0).convertToFormat(QImage::Format_RGB32);
    put(dir.filePath("eight.png"), eight);
    QFile whole(occ);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile cut(dir.filePath("cut.png"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() / 2));
    cut.close();
    const struct {
        const char* file;
        int w;
        const char* why;
    } bad[] = {{"eight.png", W, "not a 16-bit RGB PNG"}, {"occ.png", W + 1, "it is 48 x 32, the frames 49 x 32"},
               {"cut.png", W, "cut short"}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.file);
        try {
            readKittiFlow(dir.filePath(b.file).toStdString(), b.w, H);
            ADD_FAILURE() << "read";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(b.file), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(b.why), std::string::npos) << e.Message();
        }
    }
}

// KITTI at the root: the occluded part is what flow_occ knows and flow_noc
// does not, measured apart in the pass's figures.
TEST(Layouts, KittiOcclusionComesFromTheTwoTruthFiles)
{
    QTemporaryDir dir;
    const QString k = dir.filePath("kitti/training/");
    put(k + "image_2/000000_10.png", frame(0));
    put(k + "image_2/000000_11.png", frame(1));
    put(k + "flow_occ/000000_10.png", kittiPng(1, 0));
    put(k + "flow_noc/000000_10.png", kittiPng(1, 0, W / 2));
    const RunnerResult r = runner({"--method", "es", "--quiet", "--direction", "forward", "--metrics",
                                   dir.filePath("m.csv"), "--dataset", dir.filePath("kitti")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> rows = lines(dir.filePath("m-000000-es.csv"));
    ASSERT_EQ(rows.size(), 2u);
    const QStringList header = QString::fromStdString(rows[0]).split(','), row = QString::fromStdString(rows[1]).split(',');
    for (const char* column : {"dense_epe_noc", "dense_epe_occ"}) EXPECT_NE(row.at(header.indexOf(column)), "") << column;
}

// Sintel's frames without training/flow: the layout is listed, each scene
// left out naming the truth it lacks.
TEST(Layouts, ALayoutWithoutItsTruthNamesTheFileItLacks)
{
    QTemporaryDir dir;
    for (int n = 1; n <= 2; ++n) put(dir.filePath(QString("sintel/training/clean/alley_1/frame_%1.png").arg(n, 4, 10, QChar('0'))), frame(n));
    const RunnerResult r = runner({"--method", "es", "--quiet", "--dataset", dir.filePath("sintel")});
    EXPECT_EQ(r.exitCode, 1);
    const std::string lacking = "no truth for any pair (no \"" + QDir(dir.filePath("sintel")).absolutePath().toStdString() +
                                "/training/flow/alley_1/frame_0001.flo\")";
    EXPECT_NE(r.out.find("  clean/alley_1: left out (" + lacking + ")"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("mecompare-run: clean/alley_1: " + lacking), std::string::npos) << r.err;
}

// --average: images gives the mean of each pair's EPE, pixels pools the
// pixels of pairs of different sizes; the note under the table says which.
TEST(Layouts, AverageOverImagesOrOverPixels)
{
    QTemporaryDir dir;
    putMiddlebury(dir.filePath("set/mb"));                      // 160 x 128, twice
    const QString chairs = dir.filePath("set/FlyingChairs_release/data/00001");
    put(chairs + "_img1.ppm", frame(0));                        // 48 x 32
    put(chairs + "_img2.ppm", frame(1));
    putFlo(chairs + "_flow.flo");
    auto epes = [](const std::string& out) { // EPE of each row by its sequence
        std::map<std::string, double> e;
        for (const QString& line : QString::fromStdString(out).split('\n')) {
            const QStringList cells = line.simplified().split(' ');
            if (cells.size() > 5 && cells[1] == "ES") e[cells[0].toStdString()] = cells[4].toDouble();
        }
        return e;
    };
    std::map<std::string, std::map<std::string, double>> by;
    for (const char* average : {"pixels", "images"}) {
        const RunnerResult r = runner({"--method", "es", "--quiet", "--direction", "forward", "--average", average, "--dataset", dir.filePath("set")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        by[average] = epes(r.out);
        EXPECT_NE(r.out.find(std::string("Means over the data set: dense measures ") +
                             (average == std::string("images") ? "averaged over images" : "weighted by pixel")),
                  std::string::npos) << r.out;
    }
    std::map<std::string, double>& e = by["images"];
    const double chair = e["FlyingChairs_release/00001"], whale = e["mb/RubberWhale"], other = e["mb/Other"];
    EXPECT_NEAR(e["mean"], (chair + whale + other) / 3, 0.002);
    EXPECT_NEAR(by["pixels"]["mean"], (chair * 48 * 32 + (whale + other) * 160 * 128) / (48 * 32 + 2 * 160 * 128), 0.002);
    EXPECT_GT(std::abs(e["mean"] - by["pixels"]["mean"]), 0.01); // the two differ here
}

// A data set runs its block searches forward, as every benchmark's truth
// is, unless --direction says otherwise; the note under the table says
// which, and a backward field's .flo is named so. FlyingChairs' data/ in
// the root is the layout's, not a folder of pictures besides.
TEST(Layouts, DataSetsRunForwardUnlessAskedOtherwise)
{
    QTemporaryDir dir;
    const QString chairs = dir.filePath("set/data/00001");
    put(chairs + "_img1.ppm", frame(0));
    put(chairs + "_img2.ppm", frame(1));
    putFlo(chairs + "_flow.flo");
    const struct {
        QStringList direction;
        const char* note;
        const char* flo;
    } cases[] = {{{}, "block searches forward (T matched in T + 1).", "flo0/00001/es-0.flo"},
                 {{"--direction", "backward"}, "block searches backward (T + 1 matched in T).", "flo1/00001/es-0.backward.flo"}};
    int i = 0;
    for (const auto& c : cases) {
        const QString flo = dir.filePath("flo" + QString::number(i++));
        const RunnerResult r = runner(QStringList{"--method", "es", "--quiet", "--flo", flo, "--dataset", dir.filePath("set")} + c.direction);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find(c.note), std::string::npos) << r.out;
        EXPECT_TRUE(QFile::exists(dir.filePath(c.flo))) << c.flo;
        EXPECT_EQ(r.out.find("\ndata "), std::string::npos) << r.out; // the layout's folder is no sequence of its own
    }
}

// FlyingChairs' --split: the pairs FlyingChairs_train_val.txt puts in
// training (1) or validation (2); without the file, a message naming it.
TEST(Layouts, FlyingChairsSplitByItsTrainValFile)
{
    QTemporaryDir dir;
    const QString release = dir.filePath("FlyingChairs_release");
    for (int id = 1; id <= 3; ++id) {
        const QString stem = release + "/data/" + QString("%1").arg(id, 5, 10, QChar('0'));
        put(stem + "_img1.ppm", frame(0));
        put(stem + "_img2.ppm", frame(1));
        putFlo(stem + "_flow.flo");
    }
    auto listed = [&](const char* split) {
        const RunnerResult r = runner({"--method", "es", "--quiet", "--split", split, "--dataset", release});
        std::string names;
        for (const QString& line : QString::fromStdString(r.out).split('\n'))
            if (line.endsWith("with truth")) names += line.trimmed().section(':', 0, 0).toStdString() + " ";
        return std::pair{names, r};
    };
    const auto [none, missing] = listed("training");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("FlyingChairs_train_val.txt\" to choose the split by"), std::string::npos) << missing.err;
    QFile split(dir.filePath("FlyingChairs_train_val.txt")); // beside the release folder
    ASSERT_TRUE(split.open(QIODevice::WriteOnly));
    split.write("1\n2\n1\n");
    split.close();
    EXPECT_EQ(listed("training").first, "00001 00003 ");
    EXPECT_EQ(listed("validation").first, "00002 ");
}
