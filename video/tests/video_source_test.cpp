// Frames out of Y4M, raw and encoded files: sizes, the Y plane as it is, the
// colour conversion, scaling, going back, and reading ahead.
#include "video/video_source.h"
#include "video/tests/video_test_support.h"

#include <cstdlib>
#include <vector>

namespace {

VideoOptions plain()
{
    VideoOptions o;
    o.decodeAhead = false;
    return o;
}

// Every frame's luma is the picture's Y plane byte for byte, at the
// picture's own size, and the picture has that size too.
void expectOwnLuma(FrameSource& source, const std::vector<YuvPicture>& pictures)
{
    ASSERT_EQ(source.framesPresent(), int32_t(pictures.size()));
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Frame f = source.frame(int32_t(i));
        EXPECT_EQ(f.picture.format(), QImage::Format_RGB32);
        EXPECT_EQ(f.picture.width(), pictures[i].width);
        EXPECT_EQ(f.picture.height(), pictures[i].height);
        ASSERT_TRUE(f.luma) << "frame " << i;
        EXPECT_EQ(f.luma->width, pictures[i].width);
        EXPECT_EQ(f.luma->height, pictures[i].height);
        EXPECT_EQ(lumaBytes(f), pictures[i].y) << "frame " << i;
    }
}

TEST_F(VideoTest, EveryKindOfFileGivesItsOwnYPlane)
{
    const auto pictures = movingPictures(64, 48, 4);
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"y4m", write("clip.y4m", y4mBytes(pictures))},
        {"raw, size in the name", write("clip_64x48.yuv", rawBytes(pictures))},
        {"odd size y4m", write("odd.y4m", y4mBytes(movingPictures(37, 23, 3)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = openVideo(c.file, plain());
        expectOwnLuma(*source, c.file.find("odd") != std::string::npos ? movingPictures(37, 23, 3) : pictures);
    }

    const std::string lossless = path("clip.mkv");
    encodeVideo(lossless, pictures, "ffv1");
    auto mkv = openVideo(lossless, plain()); // Matroska keeps no count: read through once
    expectOwnLuma(*mkv, pictures);
}

TEST_F(VideoTest, RawSizeFromTheNameOrTheOptions)
{
    const auto cif = movingPictures(352, 288, 2);
    const std::string named = write("foreman_cif.yuv", rawBytes(cif));
    auto a = openVideo(named, plain());
    EXPECT_EQ(a->framesPresent(), 2);
    EXPECT_EQ(a->frame(1).picture.size(), QSize(352, 288));

    // The option wins over the name: the same bytes as eight 176x144 frames.
    VideoOptions o = plain();
    o.size = std::make_pair(176, 144);
    auto b = openVideo(named, o);
    EXPECT_EQ(b->framesPresent(), 8);
    EXPECT_EQ(b->frame(0).picture.size(), QSize(176, 144));

    const auto small = movingPictures(32, 16, 3);
    VideoOptions sized = plain();
    sized.size = std::make_pair(32, 16);
    auto c = openVideo(write("unnamed.yuv", rawBytes(small)), sized);
    expectOwnLuma(*c, small);
}

TEST_F(VideoTest, RawPixelFormatFromTheOptions)
{
    // 4:4:4: three full planes, the luma the first of them.
    std::string bytes;
    std::vector<uint8_t> y(16 * 8);
    for (size_t i = 0; i < y.size(); ++i) y[i] = uint8_t(i);
    bytes.append(y.begin(), y.end());
    bytes.append(2 * y.size(), char(128));
    VideoOptions o = plain();
    o.size = std::make_pair(16, 8);
    o.pixFmt = "yuv444p";
    auto source = openVideo(write("clip.yuv", bytes), o);
    ASSERT_EQ(source->framesPresent(), 1);
    const Frame f = source->frame(0);
    ASSERT_TRUE(f.luma);
    EXPECT_EQ(lumaBytes(f), y);

    // RGB has no luma of its own: the reader makes it from the picture.
    o.pixFmt = "rgb24";
    std::string rgb(16 * 8 * 3, char(0));
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = char(200);
    const Frame r = openVideo(write("rgb.yuv", rgb), o)->frame(0);
    EXPECT_FALSE(r.luma);
    EXPECT_EQ(r.picture.pixel(3, 3), qRgb(200, 0, 0));
}

// Whatever the layout, pixels come out opaque like a BMP's, and only 8-bit
// luma counts as the video's own.
TEST_F(VideoTest, EveryPixelFormatGivesOpaquePixels)
{
    struct Case {
        const char* pixFmt;
        bool ownLuma;
    } cases[] = {
        {"yuv420p", true}, {"yuv422p", true}, {"yuv444p", true}, {"gray", true}, {"nv12", true},
        {"yuyv422", true}, {"uyvy422", true}, {"yuva420p", true}, {"rgb24", false}, {"bgr24", false},
        {"rgba", false}, {"yuv420p10le", false}, {"gray16le", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixFmt);
        VideoOptions o = plain();
        o.size = std::make_pair(8, 4);
        o.pixFmt = c.pixFmt;
        // Zero bytes: alpha 0 where there is alpha, and for yuyv/uyvy a luma
        // of 0 that must not be read from a chroma byte.
        const Frame f = openVideo(write("zero.yuv", std::string(8 * 4 * 8, '\0')), o)->frame(0);
        ASSERT_EQ(f.picture.size(), QSize(8, 4));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) ASSERT_EQ(qAlpha(f.picture.pixel(x, y)), 255) << x << "," << y;
        EXPECT_EQ(bool(f.luma), c.ownLuma);
    }

    // Packed 4:2:2: the luma bytes are every other byte, from the first
    // (yuyv) or the second (uyvy).
    VideoOptions o = plain();
    o.size = std::make_pair(2, 1);
    o.pixFmt = "yuyv422";
    EXPECT_EQ(lumaBytes(openVideo(write("a.yuv", "\x10\x80\x20\x90"), o)->frame(0)), (std::vector<uint8_t>{0x10, 0x20}));
    o.pixFmt = "uyvy422";
    EXPECT_EQ(lumaBytes(openVideo(write("b.yuv", "\x80\x10\x90\x20"), o)->frame(0)), (std::vector<uint8_t>{0x10, 0x20}));
}

struct ColourCase {
    const char* name;
    const char* tags;
    uint8_t y, u, v;
    int r, g, b;
};

TEST_F(VideoTest, ColourFollowsTheVideosMatrixAndRange)
{
    // BT.601 limited range unless the file says otherwise; R, G, B worked
    // out by hand from the BT.601 equations.
    const ColourCase cases[] = {
        {"limited red", "", 81, 90, 240, 255, 0, 0},
        {"limited white", "", 235, 128, 128, 255, 255, 255},
        {"limited black", "", 16, 128, 128, 0, 0, 0},
        {"limited grey", "", 126, 128, 128, 128, 128, 128},
        {"full red", "XCOLORRANGE=FULL", 76, 85, 255, 254, 0, 0},
        {"full grey", "XCOLORRANGE=FULL", 128, 128, 128, 128, 128, 128},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = write(std::string("colour.y4m"), y4mBytes({flatPicture(8, 8, c.y, c.u, c.v)}, c.tags));
        const Frame f = openVideo(file, plain())->frame(0);
        const QRgb p = f.picture.pixel(5, 3);
        EXPECT_EQ(qAlpha(p), 255);
        EXPECT_NEAR(qRed(p), c.r, 1);
        EXPECT_NEAR(qGreen(p), c.g, 1);
        EXPECT_NEAR(qBlue(p), c.b, 1);
        ASSERT_TRUE(f.luma);
        EXPECT_EQ(f.luma->at(5, 3), c.y); // as in the file, not re-derived
    }
}

TEST_F(VideoTest, ScaleFitsEveryPictureTo352x288)
{
    VideoOptions o = plain();
    o.scale = true;
    const std::string flat = write("flat.y4m", y4mBytes({flatPicture(64, 48, 81, 90, 240)}));
    const Frame f = openVideo(flat, o)->frame(0);
    EXPECT_EQ(f.picture.size(), QSize(352, 288));
    ASSERT_TRUE(f.luma);
    EXPECT_EQ(f.luma->width, 352);
    EXPECT_EQ(f.luma->height, 288);
    for (const auto& [x, y] : {std::pair{0, 0}, {351, 287}, {200, 100}}) {
        EXPECT_EQ(f.luma->at(x, y), 81);
        EXPECT_NEAR(qRed(f.picture.pixel(x, y)), 255, 1);
    }

    // A textured picture scaled up keeps its luma in step with the picture.
    const Frame t = openVideo(write("big.y4m", y4mBytes({movingPicture(704, 576, 0)})), o)->frame(0);
    EXPECT_EQ(t.picture.size(), QSize(352, 288));
    EXPECT_EQ(t.luma->width, 352);

    // Without scale the picture keeps its own size.
    EXPECT_EQ(openVideo(flat, plain())->frame(0).picture.size(), QSize(64, 48));
}

// Frames asked for in the orders runs ask them: pairs forward, one frame at
// a time, a restart at frame 0, a jump; the same pictures whatever the order
// and whether or not frames are decoded ahead.
TEST_F(VideoTest, AnyOrderGivesTheSameFramesWithOrWithoutReadingAhead)
{
    const int count = 12;
    const std::string file = write("clip.y4m", y4mBytes(movingPictures(48, 32, count)));
    auto reference = openVideo(file, plain());
    std::vector<Frame> expected;
    for (int i = 0; i < count; ++i) expected.push_back(reference->frame(i));
    for (int i = 1; i < count; ++i) ASSERT_FALSE(sameFrame(expected[i - 1], expected[i]));

    std::vector<int> order;
    for (int k = 0; k + 1 < count; ++k) order.insert(order.end(), {k, k + 1}); // passes
    for (int k = 0; k < count; ++k) order.push_back(k);                        // one at a time
    order.insert(order.end(), {0, 1, 7, 3, 11, 11, 10, 0, 5, 6});              // back and forth

    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "reading ahead" : "plain");
        VideoOptions o;
        o.decodeAhead = ahead;
        auto source = openVideo(file, o);
        for (int n : order) ASSERT_TRUE(sameFrame(source->frame(n), expected[n])) << "frame " << n;
    }
}

// Frames asked for luma-only: the Y plane copied as it is, taken from packed
// pixels, scaled, out of a decoder's own buffers, beside an alpha plane, and
// a format with no luma of its own (which must give the picture instead).
class LumaOnlyTest : public VideoTest {
protected:
    struct Case {
        const char* name;
        std::string file;
        VideoOptions options;
        bool ownLuma;
    };

    std::vector<Case> cases()
    {
        const auto raw = [](int w, int h, const char* pixFmt) {
            VideoOptions o = plain();
            o.size = std::make_pair(w, h);
            o.pixFmt = pixFmt;
            return o;
        };
        // Bytes that differ from pixel to pixel and from frame to frame.
        const auto pattern = [](size_t size) {
            std::string s(size, '\0');
            for (size_t i = 0; i < size; ++i) s[i] = char((i * 37 + i / 11) & 0xff);
            return s;
        };
        VideoOptions scaled = plain();
        scaled.scale = true;
        const std::string y4m = write("clip.y4m", y4mBytes(movingPictures(48, 32, 5)));
        const std::string mkv = path("clip.mkv");
        encodeVideo(mkv, movingPictures(32, 16, 4), "ffv1");
        return {
            {"y4m", y4m, plain(), true},
            {"y4m scaled", y4m, scaled, true},
            {"packed yuyv422", write("packed.yuv", pattern(16 * 8 * 2 * 3)), raw(16, 8, "yuyv422"), true},
            {"yuva420p", write("alpha.yuv", pattern(16 * 8 * 5 / 2 * 3)), raw(16, 8, "yuva420p"), true},
            {"ffv1 in Matroska", mkv, plain(), true},
            {"rgb24", write("rgb.yuv", pattern(16 * 8 * 3 * 3)), raw(16, 8, "rgb24"), false},
        };
    }
};

TEST_F(LumaOnlyTest, GivesTheFullFramesLumaWithoutThePicture)
{
    for (const Case& c : cases()) {
        for (bool ahead : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (ahead ? ", reading ahead" : ""));
            auto full = openVideo(c.file, c.options);
            VideoOptions o = c.options;
            o.decodeAhead = ahead; // the frame read ahead is luma-only too
            auto source = openVideo(c.file, o);
            ASSERT_GE(source->framesPresent(), 3);
            for (int32_t n = 0; n < source->framesPresent(); ++n) {
                const Frame expected = full->frame(n);
                const Frame f = source->frame(n, FrameNeeds::lumaOnly);
                EXPECT_EQ(bool(f.luma), c.ownLuma);
                EXPECT_TRUE(sameLuma(f, expected)) << "frame " << n;
                if (c.ownLuma) {
                    EXPECT_TRUE(f.picture.isNull()) << "frame " << n;
                } else {
                    EXPECT_EQ(f.picture, expected.picture) << "frame " << n;
                }
            }
        }
    }
}

TEST_F(LumaOnlyTest, APictureAskedForLaterIsTheOneMadeAtOnce)
{
    for (const Case& c : cases()) {
        for (bool ahead : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (ahead ? ", reading ahead" : ""));
            auto full = openVideo(c.file, c.options);
            VideoOptions o = c.options;
            o.decodeAhead = ahead;
            auto source = openVideo(c.file, o);
            for (int32_t n = 0; n < source->framesPresent(); ++n) {
                const Frame expected = full->frame(n);
                source->frame(n, FrameNeeds::lumaOnly);
                const Frame f = source->frame(n);
                ASSERT_FALSE(f.picture.isNull()) << "frame " << n;
                EXPECT_TRUE(sameFrame(f, expected)) << "frame " << n;
            }
        }
    }
}

// Runs that draw only some passes: pairs luma-only with every third pass
// drawn, one frame at a time alternating, and back and forth; the cached
// frames and the one read ahead serve either need.
TEST_F(LumaOnlyTest, AlternatingNeedsGiveTheSameFrames)
{
    const int count = 12;
    const std::string file = write("clip.y4m", y4mBytes(movingPictures(48, 32, count)));
    auto reference = openVideo(file, plain());
    std::vector<Frame> expected;
    for (int i = 0; i < count; ++i) expected.push_back(reference->frame(i));

    constexpr FrameNeeds L = FrameNeeds::lumaOnly, P = FrameNeeds::picture;
    std::vector<std::pair<int, FrameNeeds>> order;
    for (int k = 0; k + 1 < count; ++k) {
        const FrameNeeds needs = k % 3 == 2 ? P : L;
        order.insert(order.end(), {{k, needs}, {k + 1, needs}});
    }
    for (int k = 0; k < count; ++k) order.emplace_back(k, k % 2 ? P : L);
    order.insert(order.end(), {{0, L}, {1, P}, {7, L}, {7, P}, {3, P}, {11, L}, {10, L}, {11, P}, {0, P}, {5, L}, {6, P}});

    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "reading ahead" : "plain");
        VideoOptions o;
        o.decodeAhead = ahead;
        auto source = openVideo(file, o);
        for (size_t i = 0; i < order.size(); ++i) {
            const auto [n, needs] = order[i];
            const Frame f = source->frame(n, needs);
            ASSERT_TRUE(sameLuma(f, expected[n])) << "step " << i << ", frame " << n;
            if (needs == P || !f.picture.isNull()) {
                ASSERT_EQ(f.picture, expected[n].picture) << "step " << i << ", frame " << n;
            }
        }
    }
}

TEST_F(VideoTest, EncodedVideosCountAndDecodeEveryFrame)
{
    // Lossy: sizes and count, and pictures close to what went in. MP4 keeps
    // a sample count and an edit list (which here drops the last sample, as
    // the encoder gave it no duration); AVI keeps a count.
    const auto pictures = movingPictures(64, 48, 7);
    struct Case {
        const char* name;
        const char* codec;
        int frames;
    } cases[] = {{"clip.avi", "mpeg4", 7}, {"clip.mp4", "mpeg4", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(c.name);
        encodeVideo(file, pictures, c.codec);
        for (bool ahead : {false, true}) {
            VideoOptions o;
            o.decodeAhead = ahead;
            auto source = openVideo(file, o);
            ASSERT_EQ(source->framesPresent(), c.frames);
            for (int i = 0; i < c.frames; ++i) {
                const Frame f = source->frame(i);
                EXPECT_EQ(f.picture.size(), QSize(64, 48));
                ASSERT_TRUE(f.luma);
                int close = 0;
                for (size_t p = 0; p < f.luma->pixels.size(); ++p)
                    close += std::abs(f.luma->pixels[p] - pictures[i].y[p]) < 24;
                EXPECT_GT(close, int(f.luma->pixels.size()) * 9 / 10) << "frame " << i;
            }
            EXPECT_TRUE(sameFrame(source->frame(0), openVideo(file, plain())->frame(0))); // back to 0
        }
    }
}

TEST_F(VideoTest, NamesTheFileAndTheFrame)
{
    const std::string file = write("clip.y4m", y4mBytes(movingPictures(16, 16, 2)));
    auto source = openVideo(file, plain());
    EXPECT_EQ(source->name(), file);
    EXPECT_EQ(source->describeFrame(7), "frame 7 of \"" + file + "\"");
    EXPECT_TRUE(looksLikeVideo("a/b.Y4M"));
    EXPECT_TRUE(looksLikeVideo("b.mp4"));
    EXPECT_FALSE(looksLikeVideo("I (0).bmp"));
}

} // namespace
