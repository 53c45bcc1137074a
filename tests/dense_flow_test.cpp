// The dense flow methods: Horn-Schunck against a plain loop of the paper's
// equations in NumPy, OpenCV's baselines against OpenCV's own calls, and
// every dense method on a shifted texture.
#include "tests/support.h"

#include "core/exceptions.h"
#include "engine/method_registry.h"
#include "methods/dense_field.h"
#include "core/exceptions.h"
#include "core/dense_quality.h"
#include "core/quality.h"
#include "methods/horn_schunck.h"
#include "store/work_store.h"

#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

// A smooth texture: a sum of waves, moved by (du, dv) (frame T + 1 at x shows T at x - (du, dv)).
LumaPlane texture(int width, int height, double du = 0, double dv = 0)
{
    LumaPlane p;
    p.resize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double X = x - du, Y = y - dv;
            const double value = 128 + 50 * std::sin(0.31 * X + 0.2 * Y) + 35 * std::cos(0.23 * Y - 0.11 * X) +
                                 20 * std::sin(0.47 * X) * std::cos(0.37 * Y);
            p.at(x, y) = uint8_t(std::lround(std::clamp(value, 0.0, 255.0)));
        }
    return p;
}

// Noise moved by a whole (dx, dy): a texture DIS's result depends on where
// its search starts, unlike a smooth one.
LumaPlane noise(int width, int height, int dx, int dy)
{
    LumaPlane p;
    p.resize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t h = uint32_t(x - dx) * 73856093u ^ uint32_t(y - dy) * 19349663u;
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            p.at(x, y) = uint8_t(h >> 24);
        }
    return p;
}

// The paper's equations as plain loops, index by index: the derivatives of
// the 2 x 2 x 2 cube, the 1/6 and 1/12 neighbour average, Jacobi iterations;
// borders take the nearest pixel inside. With levels > 1, the pyramid of
// methods/horn_schunck.cpp: 2 x 2 means, warping and upsampling by bilinear
// interpolation. Prints u then v, row by row.
const char* const paperLoop = R"(
import sys, numpy as np
w, h, alpha, iterations, levels = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
E0 = np.fromfile(sys.argv[6], dtype=np.uint8).reshape(h, w).astype(np.float64)
E1 = np.fromfile(sys.argv[7], dtype=np.uint8).reshape(h, w).astype(np.float64)
def clamp(a, lo, hi): return max(lo, min(a, hi))
def bilinear(a, x, y):
    H, W = a.shape
    x = clamp(x, 0.0, W - 1.0); y = clamp(y, 0.0, H - 1.0)
    x0 = min(int(np.floor(x)), W - 2); y0 = min(int(np.floor(y)), H - 2)
    fx = x - x0; fy = y - y0
    return (a[y0, x0] * (1 - fx) + a[y0, x0 + 1] * fx) * (1 - fy) + (a[y0 + 1, x0] * (1 - fx) + a[y0 + 1, x0 + 1] * fx) * fy
def halve(a):
    H, W = a.shape; out = np.zeros(((H + 1) // 2, (W + 1) // 2))
    for i in range(out.shape[0]):
        for j in range(out.shape[1]):
            i1 = min(2 * i + 1, H - 1); j1 = min(2 * j + 1, W - 1)
            out[i, j] = 0.25 * (a[2 * i, 2 * j] + a[2 * i, j1] + a[i1, 2 * j] + a[i1, j1])
    return out
def solve(a, b, u0, v0):
    H, W = a.shape
    Ex = np.zeros((H, W)); Ey = np.zeros((H, W)); Et = np.zeros((H, W))
    for i in range(H):
        for j in range(W):
            i1 = min(i + 1, H - 1); j1 = min(j + 1, W - 1)
            Ex[i, j] = 0.25 * ((a[i, j1] - a[i, j]) + (a[i1, j1] - a[i1, j]) + (b[i, j1] - b[i, j]) + (b[i1, j1] - b[i1, j]))
            Ey[i, j] = 0.25 * ((a[i1, j] - a[i, j]) + (a[i1, j1] - a[i, j1]) + (b[i1, j] - b[i, j]) + (b[i1, j1] - b[i, j1]))
            Et[i, j] = 0.25 * ((b[i, j] - a[i, j]) + (b[i, j1] - a[i, j1]) + (b[i1, j] - a[i1, j]) + (b[i1, j1] - a[i1, j1]))
    u = u0.copy(); v = v0.copy()
    def average(f, i, j):
        up, down, left, right = max(i - 1, 0), min(i + 1, H - 1), max(j - 1, 0), min(j + 1, W - 1)
        return (f[up, j] + f[i, right] + f[down, j] + f[i, left]) / 6.0 + \
               (f[up, left] + f[up, right] + f[down, right] + f[down, left]) / 12.0
    for n in range(iterations):
        ub = np.zeros((H, W)); vb = np.zeros((H, W))
        for i in range(H):
            for j in range(W):
                ub[i, j] = average(u, i, j); vb[i, j] = average(v, i, j)
        for i in range(H):
            for j in range(W):
                t = (Ex[i, j] * (ub[i, j] - u0[i, j]) + Ey[i, j] * (vb[i, j] - v0[i, j]) + Et[i, j]) / \
                    (alpha * alpha + Ex[i, j] ** 2 + Ey[i, j] ** 2)
                u[i, j] = ub[i, j] - Ex[i, j] * t; v[i, j] = vb[i, j] - Ey[i, j] * t
    return u, v
p0, p1 = [E0], [E1]
while len(p0) < levels and min((p0[-1].shape[0] + 1) // 2, (p0[-1].shape[1] + 1) // 2) >= 16:
    p0.append(halve(p0[-1])); p1.append(halve(p1[-1]))
u = np.zeros(p0[-1].shape); v = np.zeros(p0[-1].shape)
for n in range(len(p0) - 1, -1, -1):
    a, b = p0[n], p1[n]; H, W = a.shape
    u0 = np.zeros((H, W)); v0 = np.zeros((H, W)); warped = b.copy()
    if n != len(p0) - 1:
        for i in range(H):
            for j in range(W):
                cx, cy = (j + 0.5) / 2 - 0.5, (i + 0.5) / 2 - 0.5
                u0[i, j] = 2 * bilinear(u, cx, cy); v0[i, j] = 2 * bilinear(v, cx, cy)
        for i in range(H):
            for j in range(W):
                warped[i, j] = bilinear(b, j + u0[i, j], i + v0[i, j])
    u, v = solve(a, warped, u0, v0)
print(' '.join(repr(x) for x in np.concatenate([u.ravel(), v.ravel()])))
)";

// The numbers script prints for the two frames, written as raw bytes and
// passed after args.
std::vector<double> pythonNumbers(const QString& python, const char* script, QStringList args, const LumaPlane& t,
                                  const LumaPlane& t1)
{
    QTemporaryDir dir;
    const std::string a = dir.filePath("t.raw").toStdString(), b = dir.filePath("t1.raw").toStdString();
    std::ofstream(a, std::ios::binary).write(reinterpret_cast<const char*>(t.pixels.data()), std::streamsize(t.pixels.size()));
    std::ofstream(b, std::ios::binary).write(reinterpret_cast<const char*>(t1.pixels.data()), std::streamsize(t1.pixels.size()));
    QProcess run;
    run.start(python, QStringList{"-c", script} + args << QString::fromStdString(a) << QString::fromStdString(b));
    run.waitForFinished(120000);
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    std::istringstream in(run.readAllStandardOutput().toStdString());
    std::vector<double> values;
    for (double d; in >> d;) values.push_back(d);
    return values;
}

TEST(HornSchunck, EqualsThePapersEquationsInNumPy)
{
    const QString python = pythonWith("numpy");
    if (python.isEmpty()) GTEST_SKIP() << "no python3 with numpy";
    // Odd sizes, so that the pyramid's halves round up and its borders clamp.
    const LumaPlane t = texture(37, 33), t1 = texture(37, 33, 1.6, -0.7);
    struct Case {
        const char* name;
        void (*solve)(LumaView, LumaView, const HornSchunckParams&, HornSchunckWork&);
        HornSchunckParams params;
    };
    const Case cases[] = {
        {"hs, the defaults but fewer iterations", hornSchunck, {10.0, 40, 1}},
        {"hs, little smoothing", hornSchunck, {1.5, 25, 1}},
        {"hs-pyramid, two levels", hornSchunckPyramid, {10.0, 20, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HornSchunckWork work;
        c.solve(t.view(), t1.view(), c.params, work);
        const std::vector<double> expected =
            pythonNumbers(python, paperLoop,
                          {QString::number(t.width), QString::number(t.height), QString::number(c.params.alpha, 'g', 17),
                           QString::number(c.params.iterations), QString::number(c.params.levels)},
                          t, t1);
        const size_t n = t.pixels.size();
        ASSERT_EQ(expected.size(), 2 * n);
        double worst = 0;
        for (size_t i = 0; i < n; ++i) {
            worst = std::max(worst, std::abs(work.u().values[i] - expected[i]));
            worst = std::max(worst, std::abs(work.v().values[i] - expected[n + i]));
        }
        EXPECT_LT(worst, 1e-5);
        // The iterations moved the flow toward the motion at all.
        EXPECT_GT(work.u().at(18, 16), 0.5);
    }
}

// The iterations' AVX2 path (where the processor has it) gives the bits of
// the baseline path, for the plain scheme and the pyramid, with iteration
// counts above and below the depth of the rows' pipeline.
TEST(HornSchunck, TheAvx2PathGivesThePlainPathsBits)
{
    const LumaPlane t = texture(45, 38), t1 = texture(45, 38, 2.3, 1.1);
    for (const auto& [solve, iterations] :
         {std::pair{&hornSchunck, 3}, std::pair{&hornSchunck, 21}, std::pair{&hornSchunckPyramid, 13}}) {
        SCOPED_TRACE(iterations);
        HornSchunckWork fast, plain;
        plain.plain = true;
        const HornSchunckParams params{10.0, iterations, 5};
        solve(t.view(), t1.view(), params, fast);
        solve(t.view(), t1.view(), params, plain);
        EXPECT_EQ(fast.u().values, plain.u().values);
        EXPECT_EQ(fast.v().values, plain.v().values);
    }
}

// Every dense method on a smooth texture moved by a whole and a fractional
// motion: one sample per pixel of the frame, each its own 1 x 1 cell (pyrlk:
// one per window of Optical Flow's grid, its 7 x 7 step square), and a
// small error away from the borders (which the frame's edge cuts).
TEST(DenseFlow, EveryDenseMethodFindsAShiftedTexture)
{
    const int width = 96, height = 80;
    for (const MethodRow& m : methodRegistry()) {
        if (m.family != MethodFamily::dense) continue;
        for (const auto& [du, dv] : {std::pair{1.0, 0.0}, std::pair{0.75, -0.5}}) {
            SCOPED_TRACE(std::string(m.key) + " " + std::to_string(du) + ", " + std::to_string(dv));
            const LumaPlane t = texture(width, height), t1 = texture(width, height, du, dv);
            WorkStore w;
            const QImage none;
            m.pass(w, {0, none, none, t.view(), t1.view(), nullptr, BlockParams{}});
            const VectorField& f = w.field;
            const bool windows = std::string(m.key) == "pyrlk";
            ASSERT_EQ(f.sampleCount(), windows ? 13 * 11 : int64_t(width) * height);
            EXPECT_EQ(f.frameWidth, width);
            EXPECT_EQ(f.direction, MatchDirection::forward);
            double error = 0;
            int inner = 0, drawn = 0;
            f.forEachSample([&](const FieldSample& s) {
                EXPECT_EQ(s.cell.width * s.cell.height, windows ? 49 : 1);
                drawn += s.drawn;
                if (s.x < 12 || s.y < 12 || s.x >= width - 12 || s.y >= height - 12) return;
                error += std::hypot(f.motionX(s) - du, f.motionY(s) - dv);
                ++inner;
            });
            EXPECT_LT(error / inner, 0.15); // DIS ultrafast, the coarsest, is near 0.1 here
            EXPECT_EQ(drawn, windows ? 13 * 11 : (width / denseDrawStep) * (height / denseDrawStep));
        }
    }
}

// OpenCV's own calls through its Python module (the same library), one
// thread: the dense methods print u then v of every pixel, pyrlk each
// window's top-left corner, whether it was found, and its motion.
const char* const openCvCall = R"(
import sys, numpy as np, cv2
cv2.setNumThreads(1)
method, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
t = np.fromfile(sys.argv[4], dtype=np.uint8).reshape(h, w)
t1 = np.fromfile(sys.argv[5], dtype=np.uint8).reshape(h, w)
presets = {'dis-ultrafast': cv2.DISOPTICAL_FLOW_PRESET_ULTRAFAST, 'dis-fast': cv2.DISOPTICAL_FLOW_PRESET_FAST,
           'dis-medium': cv2.DISOPTICAL_FLOW_PRESET_MEDIUM}
if method in presets:
    f = cv2.DISOpticalFlow_create(presets[method]).calc(t, t1, None)
elif method == 'farneback':
    f = cv2.calcOpticalFlowFarneback(t, t1, None, 0.5, 3, 15, 3, 5, 1.2, 0)
if method != 'pyrlk':
    print(' '.join(repr(float(x)) for x in np.concatenate([f[..., 0].ravel(), f[..., 1].ravel()])))
else:
    corners = [(x, y) for y in range(0, h - 7, 7) for x in range(0, w - 7, 7)]
    p = np.array([[x + 3.5, y + 3.5] for x, y in corners], dtype=np.float32).reshape(-1, 1, 2)
    q, status, err = cv2.calcOpticalFlowPyrLK(t, t1, p, None)
    d = (q - p).reshape(-1, 2)
    print(' '.join('%d %d %d %r %r' % (x, y, s, float(u), float(v)) for (x, y), s, (u, v) in zip(corners, status.ravel(), d)))
)";

// Each OpenCV method gives exactly the flow of OpenCV's own call on the
// same frames (the field keeps a float flow exactly), whatever the store's
// passes before.
TEST(OpenCvFlow, EqualsOpenCvsOwnCall)
{
    const QString python = pythonWith("cv2");
    if (python.isEmpty()) GTEST_SKIP() << "no python3 with OpenCV";
    const int width = 96, height = 80;
    const LumaPlane t = noise(width, height, 0, 0), t1 = noise(width, height, 2, 1);
    for (const char* key : {"dis-ultrafast", "dis-fast", "dis-medium", "farneback", "pyrlk"}) {
        SCOPED_TRACE(key);
        // The store's second pass, after a pass over another pair, and a
        // store that served another method: each pair is found afresh.
        WorkStore w;
        const QImage none;
        findMethodRow("dis-fast")->pass(w, {0, none, none, t1.view(), t.view(), nullptr, BlockParams{}});
        findMethodRow(key)->pass(w, {0, none, none, t1.view(), t.view(), nullptr, BlockParams{}});
        findMethodRow(key)->pass(w, {1, none, none, t.view(), t1.view(), nullptr, BlockParams{}});
        const VectorField& f = w.field;
        const std::vector<double> expected =
            pythonNumbers(python, openCvCall, {key, QString::number(width), QString::number(height)}, t, t1);
        if (std::string(key) != "pyrlk") {
            const size_t n = size_t(width) * size_t(height);
            ASSERT_EQ(expected.size(), 2 * n);
            ASSERT_EQ(f.sampleCount(), int64_t(n));
            int differ = 0;
            FieldSample s;
            for (size_t i = 0; i < n; ++i)
                differ += !f.sampleAt(i, s) || f.motionX(s) != expected[i] || f.motionY(s) != expected[n + i];
            EXPECT_EQ(differ, 0);
            continue;
        }
        // 13 x 11 windows; the found ones, in order, are the field's samples.
        ASSERT_EQ(expected.size(), 5u * 13 * 11);
        size_t at = 0;
        for (size_t i = 0; i < expected.size(); i += 5) {
            if (expected[i + 2] == 0) continue;
            ASSERT_LT(at, f.samples.size());
            const FieldSample& s = f.samples[at++];
            EXPECT_EQ(s.x, int(expected[i]));
            EXPECT_EQ(s.y, int(expected[i + 1]));
            EXPECT_EQ(f.motionX(s), expected[i + 3]);
            EXPECT_EQ(f.motionY(s), expected[i + 4]);
            EXPECT_EQ(s.cell.width, 7);
        }
        EXPECT_EQ(at, f.samples.size());
        EXPECT_GT(at, 100u);
    }
}

// A dense field's prediction as the literature warps a frame, in NumPy:
// T + 1 at x + flow(x) by bilinear interpolation in double, pixels whose
// match lands outside [0, w - 1] x [0, h - 1] left out and counted. Prints
// PSNR, the pixels compared, those left out and the zero-motion PSNR.
const char* const bilinearPrediction = R"(
import sys, numpy as np
w, h = int(sys.argv[1]), int(sys.argv[2])
flow = np.fromfile(sys.argv[3], dtype=np.float32).reshape(h, w, 2).astype(np.float64)
t = np.fromfile(sys.argv[4], dtype=np.uint8).reshape(h, w).astype(np.float64)
t1 = np.fromfile(sys.argv[5], dtype=np.uint8).reshape(h, w).astype(np.float64)
err, n, out = 0.0, 0, 0
for y in range(h):
    for x in range(w):
        X, Y = x + flow[y, x, 0], y + flow[y, x, 1]
        if not (0 <= X <= w - 1 and 0 <= Y <= h - 1):
            out += 1
            continue
        x0, y0 = min(int(np.floor(X)), w - 2), min(int(np.floor(Y)), h - 2)
        fx, fy = X - x0, Y - y0
        p = (t1[y0, x0] * (1 - fx) + t1[y0, x0 + 1] * fx) * (1 - fy) + \
            (t1[y0 + 1, x0] * (1 - fx) + t1[y0 + 1, x0 + 1] * fx) * fy
        err += (t[y, x] - p) ** 2
        n += 1
zero = ((t - t1) ** 2).sum() / (w * h)
print(repr(10 * np.log10(255.0 ** 2 / (err / n))), n, out, repr(10 * np.log10(255.0 ** 2 / zero)))
)";

// The measures predict a dense field's pixels bilinearly from T + 1 (not at
// the whole pixel its vector rounds to), and leave out, and count, the
// pixels whose match lands outside T + 1: some vectors here point past every
// edge, some exactly onto the last column and row.
TEST(DenseFlow, PredictionIsBilinearAsInNumPy)
{
    const QString python = pythonWith("numpy");
    if (python.isEmpty()) GTEST_SKIP() << "no python3 with numpy";
    const int width = 23, height = 17;
    const LumaPlane t = noise(width, height, 0, 0), t1 = texture(width, height, 0.4, 0.3);
    std::vector<float> flow;
    VectorField field;
    const QImage none;
    beginDenseField(field, {0, none, none, t.view(), t1.view(), nullptr, BlockParams{}});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float u = float(2.7 * std::sin(0.9 * x + 0.4 * y)), v = float(1.9 * std::cos(0.5 * x - 0.8 * y));
            if (x == 5 && y == 3) u = float(width - 1 - x), v = float(height - 1 - y); // onto the last pixel
            if (x == 6 && y == 3) u = float(width - 1 - x) + 1e-3f;                     // just past it
            flow.insert(flow.end(), {u, v});
            setDenseMotion(field, x, y, u, v);
        }
    QTemporaryDir dir;
    const std::string flowPath = dir.filePath("flow.raw").toStdString();
    std::ofstream(flowPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(flow.data()), std::streamsize(flow.size() * sizeof(float)));
    const std::vector<double> expected = pythonNumbers(
        python, bilinearPrediction,
        {QString::number(width), QString::number(height), QString::fromStdString(flowPath)}, t, t1);
    ASSERT_EQ(expected.size(), 4u);
    const PassQuality q = measurePass(field, t.view(), t1.view(), nullptr);
    EXPECT_NEAR(q.psnr(), expected[0], 1e-9);
    EXPECT_EQ(q.pixels, int64_t(expected[1]));
    EXPECT_EQ(q.leftOut(), int64_t(expected[2]));
    EXPECT_GT(q.leftOut(), 10); // the fixture does send some matches outside
    EXPECT_NEAR(q.psnrZero(), expected[3], 1e-9);
}

} // namespace

// DIS on frames so small that a side of its pyramid's coarsest level is
// shorter than a patch reads past its planes (OpenCV crashes on some): such
// frames are refused with the reason; others as small run.
TEST(OpenCvFlow, DisRefusesFramesTooSmallForItsPyramid)
{
    struct Case {
        const char* key;
        int width, height;
        bool refused;
    };
    for (const Case& c : {Case{"dis-ultrafast", 100, 24, true}, Case{"dis-fast", 200, 16, true},
                          Case{"dis-medium", 100, 15, true}, Case{"dis-medium", 100, 24, false},
                          Case{"dis-ultrafast", 64, 48, false}, Case{"dis-ultrafast", 20, 200, false},
                          Case{"dis-ultrafast", 100, 32, false}}) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.width) + " x " + std::to_string(c.height));
        const LumaPlane t = noise(c.width, c.height, 0, 0), t1 = noise(c.width, c.height, 1, 0);
        WorkStore w;
        const QImage none;
        const auto pass = [&] { findMethodRow(c.key)->pass(w, {0, none, none, t.view(), t1.view(), nullptr, BlockParams{}}); };
        if (!c.refused) {
            EXPECT_NO_THROW(pass());
            EXPECT_EQ(w.field.sampleCount(), int64_t(c.width) * c.height);
            continue;
        }
        try {
            pass();
            ADD_FAILURE() << "not refused";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find("too small for DIS"), std::string::npos) << e.Message();
        }
    }
}

// A dense field keeps a flow's values as they are, whichever way they are
// set, and bounds what lies beyond any frame; an unknown pixel is no sample
// and unknown in the field's .flo. Tiny motions survive to the .flo bit for
// bit (x + u in double would round them away).
TEST(DenseFlow, TheFieldKeepsTheFlowAsItIs)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float given, kept;
    };
    const Case cases[] = {{0.25f, 0.25f}, {-7.5f, -7.5f},  {2.7187298e-08f, 2.7187298e-08f}, {0.5f, 0.5f},
                          {-0.5f, -0.5f}, {2e6f, 1e6f},     {-3e7f, -1e6f}, {inf, 0}, {-inf, 0}, {nan, 0}};
    const int width = int(std::size(cases)), height = 3;
    const LumaPlane t = texture(width, height);
    const QImage none;
    std::vector<float> row;
    for (const Case& c : cases) row.insert(row.end(), {c.given, -c.given});
    VectorField field;
    beginDenseField(field, {0, none, none, t.view(), t.view(), nullptr, BlockParams{}});
    setDenseRow(field, 0, row.data());
    for (int x = 0; x < width; ++x) setDenseMotion(field, x, 1, cases[x].given, -cases[x].given);
    for (int x = 0; x < width; ++x) (x == 3 ? setDenseUnknown(field, x, 2) : setDenseMotion(field, x, 2, 1, 2));
    EXPECT_EQ(field.sampleCount(), 3 * width - 1);
    const FlowTruth flo = fieldAsFlow(field);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < width; ++x) {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            FieldSample s;
            ASSERT_TRUE(field.sampleAt(size_t(y * width + x), s));
            EXPECT_EQ(s.x, x);
            EXPECT_EQ(s.y, y);
            EXPECT_EQ(float(field.motionX(s)), cases[x].kept);
            EXPECT_EQ(flo.uv[2 * size_t(y * width + x)], cases[x].kept);
            EXPECT_EQ(flo.uv[2 * size_t(y * width + x) + 1], -cases[x].kept);
        }
    FieldSample s;
    EXPECT_FALSE(field.sampleAt(size_t(2 * width + 3), s));
    double u, v;
    EXPECT_FALSE(flo.at(3, 2, u, v));
    int64_t visited = 0;
    field.forEachSample([&](const FieldSample& sample) { visited += !(sample.x == 3 && sample.y == 2); });
    EXPECT_EQ(visited, field.sampleCount());
}

// A store that served a dense method, then a block search: the block
// search's field is its blocks, not the motion left from before.
TEST(DenseFlow, AStoreThatServedADenseMethodHoldsTheNextMethodsField)
{
    const LumaPlane t = texture(96, 80), t1 = texture(96, 80, 1, 0);
    WorkStore w;
    const QImage none;
    findMethodRow("hs")->pass(w, {0, none, none, t.view(), t1.view(), nullptr, BlockParams{}});
    ASSERT_TRUE(w.field.isDense());
    const MethodRow& ds = *findMethodRow("ds");
    ds.pass(w, {0, none, none, t1.view(), t.view(), ds.blockMethod, BlockParams{}});
    EXPECT_FALSE(w.field.isDense());
    EXPECT_EQ(w.field.sampleCount(), 6 * 5);
    int64_t visited = 0;
    w.field.forEachSample([&](const FieldSample& s) { visited += s.cell.width == 16; });
    EXPECT_EQ(visited, 6 * 5);
}
