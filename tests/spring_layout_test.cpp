// Spring as downloaded, a few pixels large: frames in
// <split>/<scene>/frame_left/, forward truth in flow_FW_left/*.flo5 (HDF5,
// twice the frame's resolution), read through HDF5 and checked against
// h5py's reading; the benchmark's rule (the least EPE of the four truth
// values of a pixel) checked against NumPy on truth whose four values
// differ; hostile .flo5 files refused in one line each.
#include "tests/support.h"

#include "core/exceptions.h"
#include "core/flow_truth.h"
#include "flo5/spring_flow.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

constexpr int W = 48, H = 32;

void put(const QString& path, const QImage& image)
{
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

// The four values of a pixel differ: in the top rows an estimate near
// (1, 0) is nearest one of them and far from their mean; in the middle rows
// the nearest is 3.5 px off and the longest 80 px, so that Fl holds against
// the nearest and not against the longest; elsewhere they move with x. One
// pixel has a NaN among its four, one a value beyond 1e9.
FlowTruth springTruth()
{
    FlowTruth t;
    t.width = W;
    t.height = H;
    t.fine.resize(2 * size_t(2 * W) * size_t(2 * H));
    for (int Y = 0; Y < 2 * H; ++Y)
        for (int X = 0; X < 2 * W; ++X) {
            const int i = (X % 2) + 2 * (Y % 2), y = Y / 2;
            static const float top[4][2] = {{1, 0}, {3, 0}, {1.5f, 2}, {-2, 1}};
            static const float middle[4][2] = {{5, 0}, {6, 0}, {4.5f, 0}, {80, 0}};
            const float(*four)[2] = y < 8 ? top : middle;
            float* at = &t.fine[2 * (size_t(Y) * 2 * W + size_t(X))];
            at[0] = four[i][0] + (y >= 16 ? 0.25f * float(X / 2) : 0.f);
            at[1] = four[i][1];
        }
    t.fine[2 * (size_t(2 * 20 + 1) * 2 * W + 2 * 7)] = std::numeric_limits<float>::quiet_NaN(); // pixel (7, 20)
    t.fine[2 * (size_t(2 * 21) * 2 * W + 2 * 9 + 1) + 1] = 1e10f;                               // pixel (9, 21)
    return t;
}

// A Spring tree: train/0001 with three frames and the truth of its two
// pairs, and test/0003 without truth.
void putSpring(const QString& root)
{
    const FlowTruth truth = springTruth();
    for (int n = 1; n <= 3; ++n) {
        const QString stem = QString("%1").arg(n, 4, 10, QChar('0'));
        put(root + "/train/0001/frame_left/frame_left_" + stem + ".png", shifted(distinctFrame(7), n, 0).copy(0, 0, W, H));
        put(root + "/test/0003/frame_left/frame_left_" + stem + ".png", shifted(distinctFrame(7), n, 0).copy(0, 0, W, H));
        if (n == 3) continue;
        const QString flo5 = root + "/train/0001/flow_FW_left/flow_FW_left_" + stem + ".flo5";
        QDir().mkpath(QFileInfo(flo5).path());
        ASSERT_TRUE(writeSpringFlow(flo5.toStdString(), truth));
    }
}

std::string py(const QString& python, const char* script, const QStringList& args, int* exitCode = nullptr)
{
    QProcess p;
    p.start(python, QStringList{"-c", script} + args);
    EXPECT_TRUE(p.waitForFinished(120000));
    if (exitCode) *exitCode = p.exitCode();
    return (p.readAllStandardOutput() + p.readAllStandardError()).toStdString();
}

} // namespace

// Our .flo5 as h5py reads it, and a gzip-compressed one h5py writes (as
// the benchmark's files are) as we read it: every value, uv the (2x, 2y)
// of each pixel's four.
TEST(SpringLayout, Flo5ReadsAsH5pyReadsIt)
{
    const QString python = pythonWith("h5py");
    if (python.isEmpty()) GTEST_SKIP() << "no python3 with h5py";
    QTemporaryDir dir;
    const FlowTruth truth = springTruth();
    const QString ours = dir.filePath("ours.flo5"), theirs = dir.filePath("theirs.flo5");
    ASSERT_TRUE(writeSpringFlow(ours.toStdString(), truth));
    int code = 0;
    const std::string out = py(python, R"(
import sys, h5py, numpy as np
f = h5py.File(sys.argv[1], 'r')['flow'][()]
assert f.shape == (64, 96, 2) and f.dtype == np.float32, (f.shape, f.dtype)
print(' '.join(repr(float(x)) for x in f.ravel()))
y, x = np.mgrid[0:64, 0:96]
g = np.stack([np.float32(0.5) * x - y, np.float32(0.125) * y], axis=-1).astype(np.float32)
g[3, 5, 0] = np.nan
with h5py.File(sys.argv[2], 'w') as out:
    out.create_dataset('flow', data=g, compression='gzip', compression_opts=5)
)", {ours, theirs}, &code);
    ASSERT_EQ(code, 0) << out;
    const QStringList values = QString::fromStdString(out).trimmed().split(' ');
    ASSERT_EQ(size_t(values.size()), truth.fine.size());
    int wrong = 0;
    for (size_t i = 0; i < truth.fine.size(); ++i) {
        const double expected = values[qsizetype(i)].toDouble();
        wrong += std::isnan(expected) ? !std::isnan(truth.fine[i]) : truth.fine[i] != expected;
    }
    EXPECT_EQ(wrong, 0);

    const FlowTruth read = readSpringFlow(theirs.toStdString(), W, H);
    ASSERT_EQ(read.fine.size(), size_t(2 * 2 * W * 2 * H));
    wrong = 0;
    for (int Y = 0; Y < 2 * H; ++Y)
        for (int X = 0; X < 2 * W; ++X) {
            const float* at = &read.fine[2 * (size_t(Y) * 2 * W + size_t(X))];
            if (X == 5 && Y == 3) {
                wrong += !std::isnan(at[0]);
                continue;
            }
            wrong += at[0] != 0.5f * float(X) - float(Y) || at[1] != 0.125f * float(Y);
        }
    EXPECT_EQ(wrong, 0);
    double u, v;
    ASSERT_TRUE(read.at(3, 2, u, v));
    EXPECT_EQ(u, 0.5 * 6 - 4);
    EXPECT_EQ(v, 0.125 * 4);
    EXPECT_FALSE(read.at(2, 1, u, v) && std::isnan(u)); // (5, 3) is not a (2x, 2y) value: uv skips it
}

// The tree as a user runs it: the layout listed with its pairs, the test
// split listed, not run; the dense figures those of the benchmark's rule as
// NumPy computes it from h5py's reading of the truth and the run's own
// .flo of its estimate: EPE the least of the four, Fl against the longest,
// a pixel with any of its four unknown left out. The other rules one
// might take (the (2x, 2y) value alone, the mean of the four) give other
// figures here.
TEST(SpringLayout, DenseFiguresFollowTheBenchmarksRule)
{
    const QString python = pythonWith("h5py");
    if (python.isEmpty()) GTEST_SKIP() << "no python3 with h5py";
    QTemporaryDir dir;
    const QString root = dir.filePath("spring");
    putSpring(root);
    const RunnerResult r = runner({"--method", "es", "--quiet", "--metrics", dir.filePath("m.csv"), "--flo",
                                   dir.filePath("flo"), "--dataset", root});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Spring at \""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  0001: 2 pairs with truth"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  test/0003: no truth, not evaluated"), std::string::npos) << r.out;
    const std::vector<std::string> rows = lines(dir.filePath("m-0001-es.csv"));
    ASSERT_EQ(rows.size(), 3u);
    const QStringList header = QString::fromStdString(rows[0]).split(',');
    int code = 0;
    const std::string out = py(python, R"(
import sys, h5py, numpy as np
def flo(path):
    a = np.fromfile(path, np.float32)
    w, h = a[1:3].view(np.int32)
    f = a[3:].reshape(h, w, 2).astype(np.float64)
    f[(np.abs(f) > 1e9).any(axis=-1)] = np.nan
    return f
for k in (0, 1):
    est = flo(sys.argv[1] + '/0001/es-%d.flo' % k)
    t = h5py.File(sys.argv[2] + '/train/0001/flow_FW_left/flow_FW_left_%04d.flo5' % (k + 1), 'r')['flow'][()]
    t = t.astype(np.float64)
    t[(np.abs(t) > 1e9).any(axis=-1)] = np.nan
    h, w = est.shape[:2]
    four = np.stack([t[0::2, 0::2], t[0::2, 1::2], t[1::2, 0::2], t[1::2, 1::2]], axis=2)  # h, w, 4, 2
    epe = np.linalg.norm(four - est[:, :, None, :], axis=-1).min(axis=-1)
    longest = np.linalg.norm(four, axis=-1).max(axis=-1)
    fl = (epe > 3) & (epe > 0.05 * longest)
    ok = ~np.isnan(epe)
    first = np.linalg.norm(t[0::2, 0::2] - est, axis=-1)
    mean = np.linalg.norm(np.nanmean(four, axis=2) - est, axis=-1)
    print(epe[ok].mean(), fl[ok].mean(), (epe[ok] < 1).mean(), ok.sum(),
          np.nanmean(first), np.nanmean(mean))
)", {dir.filePath("flo"), root}, &code);
    ASSERT_EQ(code, 0) << out;
    const QStringList expected = QString::fromStdString(out).trimmed().split('\n');
    ASSERT_EQ(expected.size(), 2) << out;
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const QStringList row = QString::fromStdString(rows[size_t(k) + 1]).split(',');
        const QStringList e = expected[k].split(' ');
        const double epe = row.at(header.indexOf("dense_epe")).toDouble();
        EXPECT_NEAR(epe, e[0].toDouble(), 0.0006);
        EXPECT_NEAR(row.at(header.indexOf("fl_all")).toDouble(), e[1].toDouble(), 0.0006);
        EXPECT_NEAR(row.at(header.indexOf("px1")).toDouble(), e[2].toDouble(), 0.0006);
        EXPECT_GT(std::abs(epe - e[4].toDouble()), 0.05); // not the (2x, 2y) value alone
        EXPECT_GT(std::abs(epe - e[5].toDouble()), 0.05); // not the mean of the four
        EXPECT_EQ(e[3].toInt(), W * H - 2);               // two pixels with an unknown among their four
    }
}

// Hostile .flo5 files: each refused in one line naming the file and what
// is wrong, and nothing of HDF5's own error stacks on stderr.
TEST(SpringLayout, HostileFlo5IsOneLineNamingTheFile)
{
    const QString python = pythonWith("h5py");
    if (python.isEmpty()) GTEST_SKIP() << "no python3 with h5py";
    QTemporaryDir dir;
    int code = 0;
    const std::string made = py(python, R"(
import sys, h5py, numpy as np
d = sys.argv[1]
def put(name, key, data):
    with h5py.File(d + '/' + name, 'w') as f:
        f.create_dataset(key, data=data)
put('rank.flo5', 'flow', np.zeros((64, 96), np.float32))
put('dims.flo5', 'flow', np.zeros((32, 48, 2), np.float32))
put('type.flo5', 'flow', np.zeros((64, 96, 2), np.int32))
put('key.flo5', 'disparity', np.zeros((64, 96, 2), np.float32))
put('whole.flo5', 'flow', np.zeros((64, 96, 2), np.float32))
with h5py.File(d + '/group.flo5', 'w') as f:
    f.create_group('flow')
b = open(d + '/whole.flo5', 'rb').read()
open(d + '/cut.flo5', 'wb').write(b[:len(b) // 2])
open(d + '/text.flo5', 'wb').write(b'not HDF5 at all')
)", {dir.path()}, &code);
    ASSERT_EQ(code, 0) << made;
    const struct {
        const char* file;
        const char* why;
    } cases[] = {{"rank.flo5", "2 dimensions, not 3"},
                 {"dims.flo5", "\"flow\" is 32 x 48 x 2, twice the frames 48 x 32 being 64 x 96 x 2"},
                 {"type.flo5", "no floating-point numbers"},
                 {"key.flo5", "no dataset \"flow\""},
                 {"group.flo5", "\"flow\" is no dataset"},
                 {"cut.flo5", "cut short or damaged"},
                 {"text.flo5", "not an HDF5 file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            readSpringFlow(dir.filePath(c.file).toStdString(), W, H);
            ADD_FAILURE() << "read";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(dir.filePath(c.file).toStdString()), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(c.why), std::string::npos) << e.Message();
            EXPECT_EQ(e.Message().find('\n'), std::string::npos) << e.Message();
        }
    }
    EXPECT_THROW(readSpringFlow(dir.filePath("missing.flo5").toStdString(), W, H), EFOpenError);

    // In a data-set run: the sequence left out with its one line, no HDF5 noise.
    const QString root = dir.filePath("spring");
    putSpring(root);
    ASSERT_TRUE(QFile::remove(root + "/train/0001/flow_FW_left/flow_FW_left_0002.flo5"));
    ASSERT_TRUE(QFile::copy(dir.filePath("cut.flo5"), root + "/train/0001/flow_FW_left/flow_FW_left_0002.flo5"));
    const RunnerResult r = runner({"--method", "es", "--quiet", "--dataset", root});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.find("HDF5-DIAG"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("closing library"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err; // its line and the run's last
    EXPECT_NE(r.err.find("flow_FW_left_0002.flo5\" ("), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("cut short or damaged)"), std::string::npos) << r.err;
}
