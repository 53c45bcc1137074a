// Every way a video file can be wrong: an error of the right kind that names
// the file, or a warning said once, never a crash or a hang.
#include "core/exceptions.h"
#include "video/video_source.h"
#include "video/tests/video_test_support.h"

#include <QDir>

#include <functional>
#include <string>
#include <vector>

namespace {

// A WAV file: sound and no pictures.
std::string wavBytes()
{
    const auto le = [](uint32_t v, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += char((v >> (8 * i)) & 0xff);
        return s;
    };
    const uint32_t samples = 8000;
    std::string s = "RIFF" + le(36 + samples * 2, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) +
                    le(16000, 4) + le(2, 2) + le(16, 2) + "data" + le(samples * 2, 4);
    s.append(samples * 2, '\0');
    return s;
}

struct ErrorCase {
    const char* name;
    std::function<std::string()> makeFile; // returns the path
    VideoOptions options;
    bool openError; // EFOpenError, else EInvalidGraphic
    const char* says;
};

class VideoErrorTest : public VideoTest {};

VideoOptions sized(int w, int h, const char* pixFmt = "yuv420p")
{
    VideoOptions o;
    o.size = std::make_pair(w, h);
    o.pixFmt = pixFmt;
    return o;
}

TEST_F(VideoErrorTest, OpeningABadFileSaysWhatIsWrongWithIt)
{
    const std::string cif = rawBytes(movingPictures(352, 288, 1));
    const std::string y4m = y4mBytes(movingPictures(16, 16, 1));
    const std::vector<ErrorCase> cases = {
        {"missing", []() { return std::string("/nonexistent/clip.y4m"); }, {}, true, "no such file"},
        {"folder", [this]() { QDir().mkpath(QString::fromStdString(path("dir.mp4"))); return path("dir.mp4"); },
         {}, true, "folder"},
        {"not a video", [this]() { return write("noise.mp4", std::string(5000, '\x5a')); }, {}, false,
         "not a video FFmpeg can read"},
        {"empty", [this]() { return write("empty.mkv", ""); }, {}, false, "not a video FFmpeg can read"},
        {"sound only", [this]() { return write("tone.wav", wavBytes()); }, {}, false, "no video stream"},
        {"y4m with a broken header", [this]() { return write("bad.y4m", "YUV4MPEG2 Wfoo\nFRAME\n"); }, {},
         false, "not a video FFmpeg can read"},
        {"y4m not y4m", [this]() { return write("bmp.y4m", "BM" + std::string(100, '\0')); }, {}, false,
         "not a video FFmpeg can read"},
        {"y4m header only", [&]() { return write("header.y4m", y4m.substr(0, y4m.find('\n') + 1)); }, {},
         false, "no whole frame"},
        {"y4m too wide", [this]() { return write("wide.y4m", "YUV4MPEG2 W16400 H16 F25:1\nFRAME\n"); },
         {}, false, "16384"},
        {"y4m of too many pixels", [this]() { return write("huge.y4m", "YUV4MPEG2 W9000 H9000 F25:1\nFRAME\n"); },
         {}, false, "64 M pixels"},
        {"raw without a size", [&]() { return write("foreman.yuv", cif); }, {}, false, "--size WxH"},
        {"raw smaller than a frame", [this]() { return write("tiny_cif.yuv", std::string(1000, '\0')); },
         {}, false, "less than one 352x288"},
        {"raw of an unknown pixel format", [&]() { return write("clip_cif.yuv", cif); },
         sized(352, 288, "yuv999p"), false, "yuv999p"},
        {"raw too large", [&]() { return write("clip.yuv", cif); }, sized(100000, 2), false, "16384"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = c.makeFile();
        try {
            openVideo(file, c.options);
            ADD_FAILURE() << "no error";
        } catch (const EFOpenError& e) {
            EXPECT_TRUE(c.openError) << e.Message();
            EXPECT_NE(e.Message().find("\"" + file + "\""), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.Message();
        } catch (const EInvalidGraphic& e) {
            EXPECT_FALSE(c.openError) << e.Message();
            EXPECT_NE(e.Message().find("\"" + file + "\""), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.Message();
        }
    }
}

TEST_F(VideoErrorTest, ACutShortLastFrameIsLeftOutAndSaidOnce)
{
    const auto pictures = movingPictures(32, 16, 3);
    const std::string raw = rawBytes(pictures);
    const std::string y4m = y4mBytes(pictures);
    struct Case {
        std::string file;
        VideoOptions options;
    } cases[] = {
        {write("cut.yuv", raw.substr(0, raw.size() - 100)), sized(32, 16)},
        {write("cut.y4m", y4m.substr(0, y4m.size() - 100)), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto opened = openVideo(c.file, c.options);
        auto& source = dynamic_cast<VideoSource&>(*opened);
        EXPECT_EQ(source.framesPresent(), 2);
        ASSERT_EQ(source.warnings().size(), 1u);
        EXPECT_NE(source.warnings()[0].find("\"" + c.file + "\""), std::string::npos);
        EXPECT_NE(source.warnings()[0].find("cut short"), std::string::npos);
        EXPECT_EQ(lumaBytes(source.frame(1)), pictures[1].y);
        EXPECT_THROW(source.frame(2), EFOpenError);
    }
    auto whole = openVideo(write("whole.yuv", raw), sized(32, 16));
    EXPECT_TRUE(dynamic_cast<VideoSource&>(*whole).warnings().empty());
}

TEST_F(VideoErrorTest, AFrameThatFailsMidRunNamesFileAndFrameEveryTime)
{
    // Frame 1's marker is broken: the file looks like three frames, frame 0
    // decodes, frame 1 does not, and asking again fails again the same way.
    std::string bytes = y4mBytes(movingPictures(16, 16, 3));
    const size_t second = bytes.find("FRAME", bytes.find("FRAME") + 1);
    bytes[second + 4] = 'X';
    const std::string file = write("broken.y4m", bytes);
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "reading ahead" : "plain");
        VideoOptions o;
        o.decodeAhead = ahead;
        auto source = openVideo(file, o);
        ASSERT_EQ(source->framesPresent(), 3);
        const Frame first = source->frame(0);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                source->frame(1);
                ADD_FAILURE() << "frame 1 decoded";
            } catch (const EInvalidGraphic& e) {
                EXPECT_NE(e.Message().find("frame 1 of \"" + file + "\""), std::string::npos) << e.Message();
            }
        }
        EXPECT_TRUE(sameFrame(source->frame(0), first)); // still usable
    }
}

TEST_F(VideoErrorTest, AFrameOutsideTheVideoIsMissing)
{
    const std::string file = write("clip.y4m", y4mBytes(movingPictures(16, 16, 2)));
    auto source = openVideo(file, {});
    for (int n : {-1, 2, 1000}) {
        try {
            source->frame(n);
            ADD_FAILURE() << n;
        } catch (const EFOpenError& e) {
            EXPECT_NE(e.Message().find("frame " + std::to_string(n) + " of \"" + file + "\""), std::string::npos);
        }
    }
}

} // namespace
