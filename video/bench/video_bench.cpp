// mecompare-video-bench: reading the frames of a 300-frame CIF .y4m through
// VideoSource, as a ratio to decoding the same 300 pictures from 24-bit CIF
// BMP files with QImage, measured in the same run ("vs_bmp" counter; below
// 1 means the video is the cheaper input).
//
// Two ways: frames read back to back (the reading alone), and frames read
// as a run reads them, pass after pass with a pass's work between (a block
// search over the two lumas), the next frame read ahead on a second thread
// for both inputs. The BMP side makes its luma from RGB as a folder source
// must; the video hands out its own.
//
// The video again with its frames asked for luma-only (no RGB conversion),
// as a ratio to the same reading with pictures ("vs_full").
#include "core/picture_luma.h"
#include "video/tests/video_files.h"
#include "video/video_source.h"

#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

namespace {

constexpr int frameCount = 300;

QTemporaryDir* scratch = nullptr;
std::string y4mPath;
double bmpNanoseconds = 0; // per 300 frames, measured first
double bmpRunNanoseconds = 0; // a run of 299 passes, measured first
double y4mNanoseconds[2] = {}; // read with pictures, without and with reading ahead
double y4mRunNanoseconds = 0;

std::string bmpPath(int n) { return scratch->filePath(QString("I (%1).bmp").arg(n)).toStdString(); }

// The same pictures both ways: the BMPs are the RGB frames the .y4m decodes to.
void writeInputs()
{
    scratch = new QTemporaryDir;
    const std::vector<YuvPicture> pictures = movingPictures(352, 288, frameCount);
    y4mPath = scratch->filePath("clip.y4m").toStdString();
    writeFile(y4mPath, y4mBytes(pictures));
    VideoOptions o;
    o.decodeAhead = false;
    auto source = openVideo(y4mPath, o);
    for (int i = 0; i < frameCount; ++i) {
        if (!source->frame(i).picture.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(bmpPath(i)), "BMP"))
            std::abort();
    }
}

template <class Body>
double timed(benchmark::State& state, Body body)
{
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body();
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }
    return total / double(state.iterations());
}

void BM_BmpFiles(benchmark::State& state)
{
    bmpNanoseconds = timed(state, [] {
        for (int i = 0; i < frameCount; ++i) {
            QImage image(QString::fromStdString(bmpPath(i)));
            if (image.isNull()) std::abort();
            benchmark::DoNotOptimize(image.constBits());
        }
    });
    state.counters["vs_bmp"] = 1.0;
}

// Opens the video and reads frame after frame as passes do (k, k + 1).
void BM_Y4mFile(benchmark::State& state)
{
    VideoOptions o;
    o.decodeAhead = state.range(0) != 0;
    const double ns = timed(state, [&] {
        auto source = openVideo(y4mPath, o);
        for (int k = 0; k + 1 < frameCount; ++k) {
            benchmark::DoNotOptimize(source->frame(k).picture.constBits());
            benchmark::DoNotOptimize(source->frame(k + 1).luma.get());
        }
    });
    y4mNanoseconds[o.decodeAhead] = ns;
    state.counters["vs_bmp"] = bmpNanoseconds > 0 ? ns / bmpNanoseconds : 0;
}

// The same reading, luma-only.
void BM_Y4mFileLumaOnly(benchmark::State& state)
{
    VideoOptions o;
    o.decodeAhead = state.range(0) != 0;
    const double ns = timed(state, [&] {
        auto source = openVideo(y4mPath, o);
        for (int k = 0; k + 1 < frameCount; ++k) {
            benchmark::DoNotOptimize(source->frame(k, FrameNeeds::lumaOnly).luma.get());
            benchmark::DoNotOptimize(source->frame(k + 1, FrameNeeds::lumaOnly).luma.get());
        }
    });
    state.counters["vs_full"] = y4mNanoseconds[o.decodeAhead] > 0 ? ns / y4mNanoseconds[o.decodeAhead] : 0;
    state.counters["vs_bmp"] = bmpNanoseconds > 0 ? ns / bmpNanoseconds : 0;
}

// A pass's work: a +-2 search of every 16x16 block of frame k in frame k + 1
// by sums of absolute luma differences (a few milliseconds at CIF).
int64_t passWork(const LumaPlane& a, const LumaPlane& b)
{
    int64_t total = 0;
    for (int by = 2; by + 18 <= a.height; by += 16)
        for (int bx = 2; bx + 18 <= a.width; bx += 16) {
            int best = 1 << 30;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    int sad = 0;
                    for (int y = 0; y < 16; ++y)
                        for (int x = 0; x < 16; ++x) sad += std::abs(a.at(bx + x, by + y) - b.at(bx + dx + x, by + dy + y));
                    best = std::min(best, sad);
                }
            total += best;
        }
    return total;
}

std::shared_ptr<const LumaPlane> loadBmpLuma(int n)
{
    const QImage image(QString::fromStdString(bmpPath(n)));
    if (image.isNull()) std::abort();
    // As the folder source makes it.
    auto plane = std::make_shared<LumaPlane>();
    fillPictureLuma(image.convertToFormat(QImage::Format_RGB32), *plane);
    return plane;
}

void BM_BmpRun(benchmark::State& state)
{
    bmpRunNanoseconds = timed(state, [] {
        std::shared_ptr<const LumaPlane> current = loadBmpLuma(0);
        std::future<std::shared_ptr<const LumaPlane>> next = std::async(std::launch::async, loadBmpLuma, 1);
        for (int k = 0; k + 1 < frameCount; ++k) {
            const auto following = next.get();
            if (k + 2 < frameCount) next = std::async(std::launch::async, loadBmpLuma, k + 2);
            benchmark::DoNotOptimize(passWork(*current, *following));
            current = following;
        }
    });
    state.counters["vs_bmp"] = 1.0;
}

// Passes over the video, with pictures (argument 0) or luma-only (1).
void BM_Y4mRun(benchmark::State& state)
{
    const FrameNeeds needs = state.range(0) != 0 ? FrameNeeds::lumaOnly : FrameNeeds::picture;
    const double ns = timed(state, [needs] {
        auto source = openVideo(y4mPath);
        for (int k = 0; k + 1 < frameCount; ++k) {
            const Frame a = source->frame(k, needs);
            const Frame b = source->frame(k + 1, needs);
            benchmark::DoNotOptimize(passWork(*a.luma, *b.luma));
        }
    });
    if (needs == FrameNeeds::picture) y4mRunNanoseconds = ns;
    state.counters["vs_full"] = y4mRunNanoseconds > 0 ? ns / y4mRunNanoseconds : 0;
    state.counters["vs_bmp"] = bmpRunNanoseconds > 0 ? ns / bmpRunNanoseconds : 0;
}

BENCHMARK(BM_BmpFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Y4mFile)->ArgName("ahead")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Y4mFileLumaOnly)->ArgName("ahead")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BmpRun)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Y4mRun)->ArgName("luma_only")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    writeInputs();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete scratch;
    return 0;
}
