// The method codec: a stream encoded here from a texture moved by a known
// motion gives that motion back in nearly every inter block, its blocks
// tile each inter frame once (leaving out whole intra macroblocks), intra
// frames and P-frames with older references are counted apart, and
// exporting the vectors leaves every decoded picture as it was.
#include "tests/support.h"

#include "engine/method_registry.h"
#include "engine/run.h"
#include "sources/open_sequence.h"
#include "video/tests/video_test_support.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}

#include <cmath>
#include <numbers>

namespace {

constexpr int width = 96, height = 72; // 72: the last macroblock row half outside
constexpr int frames = 12;             // intra frames at 0 and 10 (a group of 10)

// A smooth texture moved by (vx, vy) pixels a frame: frame t samples it at
// (x - vx t, y - vy t), so a fractional motion is exact too.
std::vector<YuvPicture> movedTexture(double vx, double vy)
{
    std::vector<YuvPicture> pictures;
    for (int t = 0; t < frames; ++t) {
        YuvPicture p = flatPicture(width, height, 0, 128, 128);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const double u = x - vx * t, v = y - vy * t, tau = 2 * std::numbers::pi;
                const double f = 128 + 45 * std::sin(tau * u / 23 + 0.3) + 35 * std::sin(tau * v / 17 + 1.1) +
                                 25 * std::sin(tau * (u + 0.7 * v) / 13) + 15 * std::cos(tau * (u - v) / 9.5);
                p.y[size_t(y) * width + x] = uint8_t(std::clamp(std::lround(f), 0L, 255L));
            }
        pictures.push_back(std::move(p));
    }
    return pictures;
}

bool haveEncoder(const char* name) { return avcodec_find_encoder_by_name(name) != nullptr; }

class CodecVectors : public VideoTest {
protected:
    void SetUp() override { av_log_set_level(AV_LOG_ERROR); }

    std::shared_ptr<FrameSource> open(const std::string& file, bool vectors = true)
    {
        VideoOptions o;
        o.codecVectors = vectors;
        return openSequence(file, o);
    }
};

struct Encoding {
    const char* encoder;
    const char* options;
    double vx, vy;
    // MPEG-2's vectors stay inside the picture: the first column and the
    // cut last row cannot follow the motion and are not counted,
    // and FFmpeg hands out its last frame, decoded a frame late, without
    // vectors.
    bool mpeg2 = false;
};

// The codec's vectors against the motion the pictures were made with.
TEST_F(CodecVectors, GiveTheMotionTheStreamWasMadeWithAndTileEachInterFrame)
{
    const Encoding encodings[] = {
        {"libx264", "refs=1", 2, 1},         // whole pixels
        {"libx264", "refs=1", 0.75, -0.25},  // quarter pixels
        {"mpeg4", "", 1, -2},                // MPEG-4 Visual: half pixels at most
        {"mpeg4", "", 0.5, 1.5},
        {"mpeg2video", "", 1.5, -1, true},
    };
    const MethodRow& codec = *findMethodRow("codec");
    for (const Encoding& e : encodings) {
        SCOPED_TRACE(std::string(e.encoder) + " " + std::to_string(e.vx) + ", " + std::to_string(e.vy));
        if (!haveEncoder(e.encoder)) {
            ADD_FAILURE() << "this libavcodec has no " << e.encoder << " encoder";
            continue;
        }
        const std::string file = path(std::string(e.encoder) + ".mkv");
        encodeVideo(file, movedTexture(e.vx, e.vy), e.encoder, e.options);
        ::Run run(codec, open(file));
        int intra = 0;
        for (int k = 0; k + 1 < frames; ++k) {
            const PassResult& p = run.pass();
            const VectorField& field = *p.field;
            if (e.mpeg2 && k + 2 == frames) {
                EXPECT_EQ(field.withoutVectors, "frame 11 is a frame without exported vectors");
                continue;
            }
            if ((k + 1) % 10 == 0) {
                EXPECT_TRUE(p.metrics.withoutVectors) << "pass " << k;
                EXPECT_NE(field.withoutVectors.find("intra"), std::string::npos) << field.withoutVectors;
                EXPECT_TRUE(field.samples.empty());
                intra += p.metrics.withoutVectors;
                continue;
            }
            ASSERT_FALSE(p.metrics.withoutVectors) << "pass " << k << ": " << field.withoutVectors;
            EXPECT_EQ(field.direction, MatchDirection::backward);
            std::vector<int> covered(size_t(width) * height, 0);
            size_t exact = 0, counted = 0;
            for (const FieldSample& s : field.samples) {
                if (!e.mpeg2 || (s.cell.x > 0 && s.cell.height == 16)) {
                    exact += std::abs(field.motionX(s) - e.vx) < 1e-9 && std::abs(field.motionY(s) - e.vy) < 1e-9;
                    ++counted;
                }
                EXPECT_EQ(s.x, s.cell.x);
                EXPECT_EQ(s.y, s.cell.y);
                for (int y = s.cell.y; y < s.cell.y + s.cell.height; ++y)
                    for (int x = s.cell.x; x < s.cell.x + s.cell.width; ++x) ++covered[size_t(y) * width + x];
            }
            EXPECT_GE(double(exact), 0.9 * double(counted)) << "pass " << k;
            // Every pixel once, but for whole intra macroblocks, which have no vector.
            int64_t once = 0;
            for (int mby = 0; mby * 16 < height; ++mby)
                for (int mbx = 0; mbx * 16 < width; ++mbx) {
                    int64_t none = 0, inside = 0;
                    for (int y = mby * 16; y < std::min(height, mby * 16 + 16); ++y)
                        for (int x = mbx * 16; x < mbx * 16 + 16; ++x) {
                            const int c = covered[size_t(y) * width + x];
                            EXPECT_LE(c, 1) << "pixel " << x << ", " << y << " of pass " << k;
                            none += c == 0;
                            once += c == 1;
                            ++inside;
                        }
                    EXPECT_TRUE(none == 0 || none == inside) << "macroblock " << mbx << ", " << mby << " of pass " << k;
                }
            EXPECT_GE(double(once), 0.9 * width * height) << "pass " << k;
            if (!e.mpeg2) EXPECT_GT(p.metrics.psnr, p.metrics.psnrZero + 10) << "pass " << k;
        }
        EXPECT_EQ(intra, 1);
        const RunFigures f = run.figures();
        EXPECT_EQ(f.means.passes, frames - 1);
        EXPECT_EQ(f.means.passesWithoutVectors, e.mpeg2 ? 2 : 1);
        ASSERT_TRUE(f.means.meanMotion);
        if (!e.mpeg2) EXPECT_NEAR(*f.means.meanMotion, std::hypot(e.vx, e.vy), 0.1);
    }
}

// P-frames that may refer to older frames than the one before them are no
// motion from it: reported, never scored. The count of references is read
// from the stream's SPS, in Matroska's avcC and in a raw Annex B stream.
TEST_F(CodecVectors, PFramesWithSeveralReferencesAreLeftOut)
{
    if (!haveEncoder("libx264")) GTEST_SKIP() << "no libx264 encoder";
    for (const char* container : {".mkv", ".h264"}) {
        SCOPED_TRACE(container);
        for (const int refs : {1, 3}) {
            const std::string file = path("refs" + std::to_string(refs) + container);
            encodeVideo(file, movedTexture(1, 0), "libx264", "refs=" + std::to_string(refs));
            ::Run run(*findMethodRow("codec"), open(file));
            for (int k = 0; k + 1 < frames; ++k) {
                const PassResult& p = run.pass();
                if ((k + 1) % 10 == 0) continue; // intra
                EXPECT_EQ(p.metrics.withoutVectors, refs > 1) << "pass " << k << ": " << p.field->withoutVectors;
                if (refs > 1) EXPECT_NE(p.field->withoutVectors.find("any of 3 earlier frames"), std::string::npos);
            }
            const RunMeans means = run.figures().means;
            EXPECT_EQ(means.passesWithoutVectors, refs > 1 ? frames - 1 : 1);
            EXPECT_EQ(bool(means.psnr), refs == 1);
            EXPECT_EQ(bool(means.meanMotion), refs == 1);
        }
    }
}

// The decoder's vectors come with the frames and change nothing of them.
TEST_F(CodecVectors, ExportingThemLeavesEveryPictureAsItWas)
{
    for (const char* encoder : {"libx264", "mpeg4"}) {
        SCOPED_TRACE(encoder);
        if (!haveEncoder(encoder)) continue;
        const std::string file = path(std::string(encoder) + "-same.mkv");
        encodeVideo(file, movedTexture(1.5, 0.5), encoder, "refs=1");
        const std::shared_ptr<FrameSource> with = open(file, true), without = open(file, false);
        for (int n = 0; n < frames; ++n) {
            const Frame a = with->frame(n), b = without->frame(n);
            EXPECT_TRUE(sameFrame(a, b)) << "frame " << n;
            ASSERT_TRUE(a.codecVectors);
            EXPECT_FALSE(b.codecVectors);
        }
        // Nor any other method's output: DS beside the codec (which turns
        // the export on) finds what it finds alone.
        const QString video = QString::fromStdString(file);
        const RunnerResult alone =
            runner({"--method", "ds", "--quiet", "--vectors", QString::fromStdString(path("alone.csv")), video});
        ASSERT_EQ(alone.exitCode, 0) << alone.err;
        const RunnerResult beside = runner({"--method", "codec,ds", "--quiet", "--vectors",
                                            QString::fromStdString(path("beside.csv")), video});
        ASSERT_EQ(beside.exitCode, 0) << beside.err;
        const std::vector<std::string> vectors = lines(QString::fromStdString(path("alone.csv")));
        EXPECT_GT(vectors.size(), size_t(frames));
        EXPECT_EQ(lines(QString::fromStdString(path("beside-ds.csv"))), vectors);
    }
}

// Without a coded video there are no codec vectors: every pass says so,
// and --method all leaves the codec out; over a coded video it takes it.
TEST_F(CodecVectors, AFolderOfBitmapsHasNoneAndAllTakesTheCodecOnlyOverCodedVideos)
{
    FrameFolder folder;
    for (int n = 0; n < 3; ++n) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor(40 * n, 90, 200));
        ASSERT_TRUE(folder.write(n, picture));
    }
    const RunnerResult codec = runner({"--method", "codec", QString::fromStdString(folder.path())});
    ASSERT_EQ(codec.exitCode, 0) << codec.err;
    EXPECT_NE(codec.out.find("2 passes (2 without vectors)"), std::string::npos) << codec.out;
    const RunnerResult all = runner({"--method", "all", "--count", "1", QString::fromStdString(folder.path())});
    ASSERT_EQ(all.exitCode, 0) << all.err;
    EXPECT_EQ(all.out.find("Codec"), std::string::npos) << all.out;

    const std::string file = path("all.avi");
    encodeVideo(file, movedTexture(1, 1), "mpeg4");
    const RunnerResult video = runner({"--method", "all", "--count", "1", QString::fromStdString(file)});
    ASSERT_EQ(video.exitCode, 0) << video.err;
    EXPECT_NE(video.out.find("Codec vectors 1 pass,"), std::string::npos) << video.out;
}

} // namespace
