// libFuzzer target: arbitrary bytes as a video file through VideoSource,
// the file checks, FFmpeg's Y4M and raw demuxers and decoders, and the
// conversion to RGB and luma. The bytes become a .y4m or a raw .yuv (see
// fuzz/video_fuzz_input.h), or an elementary stream of a codec whose motion
// vectors the decoder exports (read with them, and its bytes through the
// H.264 SPS reader too); it is opened, frame 0 is read luma-only and
// then with its picture (made from the decoded frame kept for it), and
// frame 1 is read.
// (Going back reopens the file; the unit tests cover that, here it would
// only double the cost of an input.) Whatever the bytes, the
// result must be frames of a consistent size or an error naming the file:
// never a crash, an overflow, a hang or a huge allocation.
//
// Reading ahead is off so that no thread starts per input; everything else
// is the real source over a real file (in /dev/shm when there is one).
#include "core/exceptions.h"
#include "fuzz/scratch_folder.h"
#include "fuzz/video_fuzz_input.h"
#include "video/h264_reference_count.h"
#include "video/video_source.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

std::string folder;

void writeInput(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

void checkFrame(const Frame& f, const VideoFuzzCase& c)
{
    if (f.picture.isNull() || f.picture.format() != QImage::Format_RGB32) std::abort();
    if (c.scale && (f.picture.width() != videoFuzzScaleSize.first || f.picture.height() != videoFuzzScaleSize.second))
        std::abort();
    if (!c.y4m && !c.coded && !c.scale && (f.picture.width() != c.width || f.picture.height() != c.height)) std::abort();
    if (f.luma && (f.luma->width != f.picture.width() || f.luma->height != f.picture.height() ||
                   f.luma->pixels.size() != size_t(f.luma->width) * size_t(f.luma->height)))
        std::abort();
    // The corners of the picture and the luma are read, so that a buffer
    // shorter than its size says shows under ASan. Not every pixel: at 352 x
    // 288 that alone would cost more than the rest of an input.
    const int w = f.picture.width(), h = f.picture.height();
    uint32_t sum = 0;
    for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
        const uint32_t pixel = reinterpret_cast<const uint32_t*>(f.picture.constScanLine(y))[x];
        if (pixel >> 24 != 0xff) std::abort(); // packed like a BMP's pixel
        sum += pixel;
        if (f.luma) sum += f.luma->at(x, y);
    }
    if (sum == 42) std::fputc('\0', stderr); // keep the reads
}

// A coded frame's vectors: on its picture's size, blocks only when they are
// the motion from the frame before (and then a reason only when not), each
// block of the sizes a codec codes.
void checkVectors(const Frame& f, const VideoFuzzCase& c)
{
    if (!c.coded) {
        if (f.codecVectors) std::abort(); // asked for by coded streams only
        return;
    }
    const CodecVectors* v = f.codecVectors.get();
    if (!v || v->width != f.picture.width() || v->height != f.picture.height()) std::abort();
    const bool previous = v->reference == CodecVectors::Reference::previous;
    if (previous != v->whyNot.empty() || previous == v->blocks.empty()) std::abort();
    for (const CodecBlock& b : v->blocks)
        if (b.width < 1 || b.width > 16 || b.height < 1 || b.height > 16 || b.scale < 1) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    folder = makeScratchFolder("video");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const VideoFuzzCase c = videoFuzzCase(data, size);
    if (c.coded) {
        const std::optional<int> refs = h264ReferenceFrames(data, size);
        if (refs && (*refs < 0 || *refs > 16)) std::abort();
    }
    const std::string path = folder + (c.y4m ? "/input.y4m" : c.coded ? "/input.video" : "/input.yuv");
    writeInput(path, data, size);

    VideoOptions options;
    options.decodeAhead = false;
    options.decoderThreads = 1;
    options.scale = c.scale;
    options.scaleSize = videoFuzzScaleSize;
    options.codecVectors = c.coded;
    if (!c.y4m && !c.coded) {
        options.size = std::make_pair(c.width, c.height);
        options.pixFmt = c.pixFmt;
    }
    const auto named = [&](const Exception& e) {
        if (e.Message().find("\"" + path + "\"") == std::string::npos) std::abort(); // must name the file
    };
    std::unique_ptr<FrameSource> source;
    try {
        source = openVideo(path, options);
    } catch (const Exception& e) {
        named(e);
        return 0;
    }
    const int32_t count = source->framesPresent();
    if (count < 1) std::abort(); // an open source has a frame
    std::shared_ptr<const LumaPlane> lumaOnly;
    try {
        const Frame f = source->frame(0, FrameNeeds::lumaOnly);
        if (f.picture.isNull() != bool(f.luma)) std::abort(); // the picture comes only without a luma
        lumaOnly = f.luma;
    } catch (const Exception& e) {
        named(e);
    }
    for (int32_t n : {0, 1}) {
        if (n >= count) continue;
        try {
            const Frame f = source->frame(n);
            checkFrame(f, c);
            checkVectors(f, c);
            // The same luma, asked for alone or with the picture.
            if (n == 0 && lumaOnly && (!f.luma || f.luma->pixels != lumaOnly->pixels)) std::abort();
        } catch (const Exception& e) {
            named(e);
        }
    }
    return 0;
}
