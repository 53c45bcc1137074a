// Writes the video seed corpus: small Y4M files of every chroma layout and
// range the demuxer knows, and raw files of every pixel format the target
// picks, each a few frames of the test pictures.
#include "fuzz/video_fuzz_input.h"
#include "video/tests/video_files.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Y4mSeed {
    const char* name;
    const char* colourTag; // replaces the C tag of y4mBytes
    int bytesPerPixelTimes2; // picture bytes per pixel, doubled (420: 3)
};

// Pictures of the right byte count for each layout, from the test pictures.
std::string y4mSeed(int w, int h, int frames, const std::string& header, int bytesPerPixelTimes2)
{
    std::string out = "YUV4MPEG2 W" + std::to_string(w) + " H" + std::to_string(h) + " F25:1 Ip A1:1 " + header + "\n";
    const size_t picture = size_t(w) * h * bytesPerPixelTimes2 / 2;
    for (int i = 0; i < frames; ++i) {
        const std::string planes = rawBytes({movingPicture(w, h * 3, i)}); // enough bytes for any layout
        out += "FRAME\n" + planes.substr(0, picture);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write-video-seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const Y4mSeed y4ms[] = {
        {"420jpeg", "C420jpeg", 3},
        {"420mpeg2", "C420mpeg2", 3},
        {"420paldv-full", "C420paldv XCOLORRANGE=FULL", 3},
        {"422", "C422", 4},
        {"444", "C444", 6},
        {"mono", "Cmono", 2},
        {"411", "C411", 3},
        {"444alpha", "C444alpha", 8},
    };
    for (const Y4mSeed& s : y4ms) {
        writeFile(folder + "/y4m-" + s.name + "-16x8.y4m", y4mSeed(16, 8, 3, s.colourTag, s.bytesPerPixelTimes2));
    }
    writeFile(folder + "/y4m-odd-13x7.y4m", y4mSeed(13, 7, 2, "C444", 6));
    const std::string cut = y4mSeed(16, 8, 2, "C420jpeg", 3);
    writeFile(folder + "/y4m-cut-short.y4m", cut.substr(0, cut.size() - 20));

    // Raw: the control bytes, then the rest of the frames' bytes.
    const int rawBytesPerPixelTimes2[] = {3, 4, 6, 2, 3, 4, 6, 6};
    for (int f = 0; f < int(videoFuzzPixFmts.size()); ++f) {
        for (bool scale : {false, true}) {
            const int w = 12, h = 8;
            const auto control = rawVideoFuzzControl(f, scale, w, h);
            std::string bytes(control.begin(), control.end());
            const size_t frame = size_t(w) * h * rawBytesPerPixelTimes2[f] / 2;
            std::string planes = rawBytes({movingPicture(w, h * 4, f)});
            bytes += planes.substr(0, 2 * frame - bytes.size());
            writeFile(folder + "/raw-" + videoFuzzPixFmts[f] + (scale ? "-scaled" : "") + ".yuv", bytes);
        }
    }

    // Coded elementary streams (they start 00 00), whose P-frames refer to
    // the frame before: the motion vectors the decoder exports.
    const std::vector<YuvPicture> moving = movingPictures(32, 16, 4);
    encodeVideo(folder + "/coded-h264.h264", moving, "libx264", "refs=1:g=3");
    encodeVideo(folder + "/coded-mpeg4.mp4", moving, "mpeg4", "g=3"); // in MP4: it starts 00 00 too
    encodeVideo(folder + "/coded-mpeg2.m2v", moving, "mpeg2video", "g=3");
    return 0;
}
