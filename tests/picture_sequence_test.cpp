// Folders of numbered pictures in any format Qt reads: which files make the
// frames and in which order, the messages when they make none, and the
// pixels of 8- and 16-bit, grey and colour pictures against OpenCV's reading.
#include "tests/support.h"

#include "core/exceptions.h"
#include "sources/frame_pattern.h"
#include "sources/open_sequence.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

// Names to the frames they make, in order, or the message.
TEST(FramePatterns, FramesAreTheNumberedPicturesOfOnePatternInNumericOrder)
{
    struct Case {
        QStringList names;
        std::vector<std::string> frames; // empty: a problem
        std::string problemHas;
    };
    const Case cases[] = {
        {{"img10.jpg", "img8.jpg", "img9.jpg", "notes.txt", "img.jpg"}, {"img8.jpg", "img9.jpg", "img10.jpg"}, ""},
        {{"frame_0002.png", "frame_0001.png", "frame_0001.flo", "frame_0001.occ.png"}, {"frame_0001.png", "frame_0002.png"}, ""},
        {{"000000_10.png", "000000_11.png"}, {"000000_10.png", "000000_11.png"}, ""},
        {{"frame_0001.png", "frame_0002.png", "frame_0004.png"}, {}, "frame number 3 of \"frame_#.png\" is missing (after \"frame_0002.png\")"},
        {{"a1.png", "a2.png", "b1.png"}, {}, "two patterns in \"DIR\": \"a#.png\" and \"b#.png\""},
        {{"f1.png", "f01.png"}, {}, "\"f01.png\" and \"f1.png\" both number 1"},
        {{"readme.txt"}, {}, "no numbered frames in \"DIR\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(' ').toStdString());
        QTemporaryDir dir;
        for (const QString& n : c.names) touch(dir.filePath(n));
        std::string problem;
        const FramePattern p = folderFrames(dir.path().toStdString(), problem);
        EXPECT_EQ(p.files, c.frames);
        std::string expected = c.problemHas;
        if (const size_t at = expected.find("DIR"); at != std::string::npos) expected.replace(at, 3, dir.path().toStdString());
        if (c.frames.empty()) EXPECT_NE(problem.find(expected), std::string::npos) << problem;
        else EXPECT_EQ(problem, "");
    }
}

// 8-bit colour and grey, 16-bit grey and colour, in PNG, PPM/PGM, TIFF,
// JPEG and BMP: frame n is the n-th picture, its pixels those OpenCV reads
// (16 bits reduced by round(v * 255 / 65535)).
TEST(PictureFolders, EveryFormatReadsAsOpenCvReadsIt)
{
    QImage colour(5, 3, QImage::Format_RGB32), grey16(5, 3, QImage::Format_Grayscale16), colour16(5, 3, QImage::Format_RGBX64);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            colour.setPixel(x, y, qRgb(40 * x + 7, 60 * y + 3, 200 - 30 * x));
            reinterpret_cast<uint16_t*>(grey16.scanLine(y))[x] = uint16_t(12345 * x + 4321 * y + 128);
            reinterpret_cast<QRgba64*>(colour16.scanLine(y))[x] = QRgba64::fromRgba64(uint16_t(13000 * x + 127), uint16_t(20000 * y + 385), uint16_t(65535 - 9000 * x), 65535);
        }
    struct Case {
        const char* file;
        const QImage& picture;
    };
    const Case cases[] = {{"png", colour},  {"ppm", colour},    {"pgm", colour}, {"tif", colour16},
                          {"png", grey16}, {"png", colour16}, {"bmp", colour}, {"jpg", colour}};
    QTemporaryDir dir;
    QStringList files;
    for (int n = 0; n < 8; ++n) {
        const Case& c = cases[n];
        QImage img = c.picture;
        if (QString(c.file) == "pgm") img = img.convertToFormat(QImage::Format_Grayscale8);
        const QString folder = dir.filePath(QString::number(n));
        QDir().mkpath(folder);
        for (const char* name : {"/f_7.", "/f_8."}) ASSERT_TRUE(img.save(folder + name + c.file)) << c.file;
        files << folder + "/f_7." + c.file;
    }
    QProcess py;
    py.start("/usr/bin/python3", QStringList{"-c", R"(
import sys, cv2, numpy as np
for f in sys.argv[1:]:
    a = cv2.imread(f, cv2.IMREAD_UNCHANGED)
    wide = a.dtype == np.uint16
    if a.ndim == 2: a = np.stack([a, a, a], axis=2)
    a = a[:, :, :3][:, :, ::-1].astype(np.int64)
    if wide: a = np.round(a * 255 / 65535).astype(np.int64)
    print(' '.join(str(v) for v in a.reshape(-1)))
)"} + files);
    ASSERT_TRUE(py.waitForFinished(60000));
    if (py.exitCode() != 0) GTEST_SKIP() << "no python3 with cv2: " << py.readAllStandardError().toStdString();
    const QStringList rows = QString(py.readAllStandardOutput()).trimmed().split('\n');
    ASSERT_EQ(rows.size(), 8);
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE(files[n].toStdString());
        const std::shared_ptr<FrameSource> source = openSequence(QFileInfo(files[n]).path().toStdString());
        ASSERT_EQ(source->framesPresent(), 2);
        const QImage got = source->frame(0).picture;
        ASSERT_EQ(got.size(), QSize(5, 3));
        const QStringList values = rows[n].split(' ');
        int worst = 0;
        for (int i = 0; i < 15; ++i) {
            const QRgb p = got.pixel(i % 5, i / 5);
            const int rgb[3] = {qRed(p), qGreen(p), qBlue(p)};
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(rgb[c] - values[3 * i + c].toInt()));
        }
        EXPECT_EQ(worst, 0); // JPEG too: both decoders are libjpeg's
    }
}

// A runner's input: a PNG folder runs its pairs; one with a gap says where.
TEST(PictureFolders, TheRunnerRunsAPngFolderAndNamesAGap)
{
    QTemporaryDir dir;
    const QImage a = distinctFrame(3);
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(shifted(a, n, 0).save(dir.filePath(QString("frame_%1.png").arg(n, 4, 10, QChar('0')))));
    RunnerResult r = runner({"--method", "es", "--quiet", dir.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("2 passes"), std::string::npos) << r.out;
    ASSERT_TRUE(QFile::rename(dir.filePath("frame_0002.png"), dir.filePath("frame_0005.png")));
    r = runner({"--method", "es", "--quiet", dir.path()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("frame number 2 of \"frame_#.png\" is missing"), std::string::npos) << r.err;
}

// Inputs that make no sequence, each refused in one line that names it.
TEST(PictureFolders, InputsThatMakeNoSequenceAreNamed)
{
    QTemporaryDir dir;
    const QImage a = distinctFrame(3).copy(0, 0, 48, 32);
    QDir().mkpath(dir.filePath("two"));
    for (const char* name : {"two/a1.png", "two/a2.png", "two/b1.png", "one.png"}) ASSERT_TRUE(a.save(dir.filePath(name)));
    const struct {
        const char* input;
        std::string message;
    } cases[] = {
        {"one.png", "is one picture, not a sequence: give the folder of its numbered frames"},
        {"two", "frames of two patterns in \"" + QDir(dir.filePath("two")).canonicalPath().toStdString() +
                    "\": \"a#.png\" and \"b#.png\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const RunnerResult r = runner({"--method", "es", "--quiet", dir.filePath(c.input)});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // In a data set the folder is left out with its message; a PNG folder beside it runs.
    QDir().mkpath(dir.filePath("set/good"));
    for (int n = 0; n < 2; ++n) ASSERT_TRUE(shifted(a, n, 0).save(dir.filePath(QString("set/good/img%1.jpg").arg(n))));
    ASSERT_TRUE(QDir().rename(dir.filePath("two"), dir.filePath("set/two")));
    const RunnerResult r = runner({"--method", "es", "--quiet", "--dataset", dir.filePath("set")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("mecompare-run: two: frames of two patterns in"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("\ngood "), std::string::npos) << r.out;
}
