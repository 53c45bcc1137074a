// mecompare-bench: where a pass's time goes, as ratios to the floor (reading
// two frame files and spreading them into two planes, nothing more).
//
// Frames: the folder in MECOMPARE_BENCH_FRAMES ("I (0).bmp" .. at least
// "I (30).bmp"); `make bench` points it at the real street frames when they
// are there, else at the demo frames.
#include "app/method_table.h"
#include "app/run_control.h"
#include "app/window_session.h"
#include "blocks/block_history.h"
#include "blocks/block_search.h"
#include "blocks/lambda.h"
#include "engine/method_registry.h"
#include "engine/run.h"
#include "core/picture_luma.h"
#include "core/quality.h"
#include "frames/frame_steps.h"
#include "methods/methods.h"
#include "sources/bitmap_file.h"
#include "sources/bmp_folder_source.h"
#include "sources/dataset_layouts.h"
#include "core/dense_quality.h"
#include "flo5/spring_flow.h"
#include "core/flow_truth.h"
#include "core/kitti_flow.h"
#include "store/work_store.h"
#include "methods/codec_vectors_pass.h"
#include "methods/flow_readers.h"
#include "sources/open_sequence.h"
#include "video/tests/ffmpeg_mestimate.h"
#include "video/tests/video_files.h"

#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/video/tracking.hpp>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

std::string framesDir;
double floorNanoseconds = 0; // per pass, measured first

using Clock = std::chrono::steady_clock;

std::string framePath(int n) { return framesDir + "/" + frameFileName(n); }

// The least a pass can cost: the bytes of a 24-bit bottom-up BMP read into a
// buffer and spread into a plane of packed colours (red in the low byte).
void readFramePlain(const std::string& path, Plane& plane)
{
    static std::vector<unsigned char> bytes(1 << 20);
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) std::abort();
    const size_t size = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (size < 54) std::abort();
    const uint32_t offset = bytes[10] | bytes[11] << 8 | bytes[12] << 16 | uint32_t(bytes[13]) << 24;
    const size_t stride = (frameWidth * 3 + 3) & ~size_t(3);
    if (size < offset + stride * frameHeight) std::abort();
    for (int y = 0; y < frameHeight; ++y) {
        const unsigned char* row = bytes.data() + offset + stride * size_t(frameHeight - 1 - y);
        int32_t* out = &plane.at(0, y);
        for (int x = 0; x < frameWidth; ++x)
            out[x] = int32_t(row[3 * x + 2] | row[3 * x + 1] << 8 | uint32_t(row[3 * x]) << 16);
    }
}

// Runs body once per iteration, reports its mean and its ratio to the floor;
// prepare runs before each body, untimed.
template <class Body, class Prepare = void (*)()>
void timed(benchmark::State& state, Body body, int passesPerIteration = 1, Prepare prepare = [] {})
{
    double total = 0;
    for (auto _ : state) {
        prepare();
        const auto start = Clock::now();
        body();
        total += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    }
    const double perPass = total / double(state.iterations()) / passesPerIteration;
    state.counters["ms_per_pass"] = perPass / 1e6;
    if (floorNanoseconds > 0) state.counters["x_floor"] = perPass / floorNanoseconds;
}

// One floor pass over the pair (k, k + 1).
void floorPass(int k)
{
    static Plane a, b;
    readFramePlain(framePath(k), a);
    readFramePlain(framePath(k + 1), b);
    benchmark::DoNotOptimize(a.cell[0] + b.cell[0]);
}

// The divisor of every ratio: the median of many floor passes, measured once
// before the benchmarks, so that all ratios of a run share it.
double medianFloorNanoseconds()
{
    std::vector<double> times;
    for (int i = 0; i < 600; ++i) {
        const auto start = Clock::now();
        floorPass(i % 30);
        times.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + long(times.size() / 2), times.end());
    return times[times.size() / 2];
}

void BM_Floor(benchmark::State& state)
{
    int k = 0;
    timed(state, [&] {
        floorPass(k);
        k = (k + 1) % 30;
    });
}

// The working memory the searches below use.
WorkStore& store()
{
    static WorkStore w;
    return w;
}

// Frames 0 and 1 read as a run reads them and spread into every method's
// planes; the searches are timed without drawing (the ticks below draw).
void loadPair()
{
    BmpFolderSource source(framesDir);
    const QImage t = source.frame(0).picture, t1 = source.frame(1).picture;
    WorkPlanes& p = store().planes;
    fillColourPlanes(t, t1, *p.colour().current, *p.colour().next);
    fillTssPlane(*p.tss().a, t);
    fillTssPlane(*p.tss().b, t1);
    fillLuminance(t, *p.flow().current);
    fillLuminance(t1, *p.flow().next);
}

// Every point of grid searched by search, into the store's field.
template <class Search>
void searchGrid(const SampleGrid& g, Search search)
{
    std::vector<FieldSample>& samples = store().field.samples;
    static const QImage view(frameWidth, frameHeight, QImage::Format_RGB32);
    beginField(store().field, PassInput{0, view, view, {}, {}, nullptr, {}});
    visitGrid(g, [&](int x, int y) { search(x, y, samples); });
}

void BM_SearchNtss(benchmark::State& state)
{
    loadPair();
    const ColourPlanes& p = store().planes.colour();
    timed(state, [&] {
        searchGrid(ntssGrid, [&](int x, int y, auto& out) { ntssSearch(*p.current, *p.next, x, y, out); });
    });
}

void BM_SearchTss(benchmark::State& state)
{
    loadPair();
    const TssPlanes& p = store().planes.tss();
    timed(state, [&] { searchGrid(tssGrid, [&](int x, int y, auto& out) { tssSearch(*p.a, *p.b, x, y, out); }); });
}

void BM_SearchFull(benchmark::State& state)
{
    loadPair();
    const ColourPlanes& p = store().planes.colour();
    timed(state, [&] {
        searchGrid(fullSearchGrid, [&](int x, int y, auto& out) { fullSearch(*p.current, *p.next, x, y, out); });
    });
}

void BM_SearchFlow(benchmark::State& state)
{
    loadPair();
    FlowPlanes& p = store().planes.flow();
    timed(state, [&] {
        opticalFlowDifferences(p);
        searchGrid(opticalFlowGrid, [&](int x, int y, auto& out) { opticalFlowWindow(p, x, y, out); });
    });
}

// A pass of the engine alone, as any front end asks for it: the frames read,
// the search, the statistics and the quality; frames 0..30 over and over.
// subpel: the block searches' precision (BM_EnginePassSubpel/KEY/4 against
// BM_EnginePass/KEY: what refining to quarter pixels adds, search and quality);
// cost: what the block searches minimise (BM_EnginePassRate/KEY, sad-rate at
// QP 28, against BM_EnginePass/KEY: what the rate term adds).
void BM_EnginePass(benchmark::State& state, const MethodRow* m, int subpel, CostKind cost)
{
    std::unique_ptr<Run> run;
    RunOptions options;
    options.block.subpel = subpel;
    options.block.cost = {cost, lambdaMotion(defaultQp)};
    timed(
        state, [&] { run->pass(); }, 1,
        [&] {
            if (!run || run->frameIndex() >= 30)
                run = std::make_unique<Run>(*m, std::make_shared<BmpFolderSource>(framesDir), options);
        });
}

// One block search's pass alone, on the luma of frames (k, k + 1), k over
// 0..29, with the run's history: what the rate term (cost sad-rate at QP 28
// against sad) and the partitions (BM_BlockSearch/KEY/COST/4 against
// .../16) add to the search itself, nothing loaded or measured.
void BM_BlockSearch(benchmark::State& state, const BlockMethod* method, CostKind cost, int partitions)
{
    BmpFolderSource source(framesDir);
    std::vector<LumaPlane> luma(31);
    for (int n = 0; n <= 30; ++n) fillPictureLuma(source.frame(n).picture, luma[size_t(n)]);
    BlockParams params;
    params.cost = {cost, lambdaMotion(defaultQp)};
    params.partitions = partitions;
    VectorField field;
    BlockHistory history;
    int k = 0;
    double points = 0;
    int passes = 0;
    timed(state, [&] {
        searchBlocks(*method, luma[size_t(k)].view(), luma[size_t(k + 1)].view(), params, field, fastestSadPath(),
                     &history);
        for (const FieldSample& s : field.samples) points += s.points;
        ++passes;
        k = (k + 1) % 30;
    });
    state.counters["points_per_macroblock"] = points / passes / double((352 / 16) * (288 / 16));
}

// The quality of one pass of a method as a run measures it: the frames' luma
// as they come from the folder (made while read ahead) and the prediction
// over the pass's cells.
void BM_Quality(benchmark::State& state, const MethodRow* m)
{
    loadPair();
    // The frames as the folder gives them, with the luma read ahead.
    std::vector<Frame> frames;
    for (int n = 0; n <= 30; ++n) frames.push_back(BitmapFileReader().read(framePath(n)));
    const LumaPair::Size size = m->grid ? LumaPair::Size::view : LumaPair::Size::own;
    LumaPair luma;
    auto input = [&](int n) { return LumaPair::Input{frames[size_t(n)].picture, frames[size_t(n)].luma}; };
    luma.update(size, input(0), input(1));
    m->pass(store(), {0, frames[0].picture, frames[1].picture, luma.frameT(), luma.frameT1(), m->blockMethod, {}});
    int k = 0;
    timed(state, [&] {
        luma.update(size, input(k), input(k + 1));
        benchmark::DoNotOptimize(measurePass(store().field, luma.frameT(), luma.frameT1(), nullptr));
        k = (k + 1) % 30;
    });
}

// The whole tick as the window runs it, frames 0..30 over and over.
void BM_Tick(benchmark::State& state, const MethodEntry* entry)
{
    const MethodEntry& m = *entry;
    TOpenDialog::SetAnswerHook([]() -> std::optional<std::string> { return framesDir + "/I (0).bmp"; });
    Form1->Edit1->SetText("1000000");
    startRun(m);
    timed(
        state, [&] { m.timer->Fire(); }, 1,
        [&] {
            if (Form1->Session->run->frameIndex() >= 30) startRun(m);
        });
    m.timer->SetEnabled(false);
}

// User and system time so far of the finished child processes (RUSAGE_CHILDREN)
// or of this one (RUSAGE_SELF).
double cpuMilliseconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}
double childCpuMilliseconds() { return cpuMilliseconds(RUSAGE_CHILDREN); }

// Frame n of the 301-frame sequences of the runner benchmarks: the frames
// back and forth (0 .. 30 .. 0 ..).
int sequenceFrame(int n) { return n % 60 <= 30 ? n % 60 : 60 - n % 60; }

// A folder of 301 links to the frames.
const std::string& bitmapSequence()
{
    static std::string sequence;
    if (sequence.empty()) {
        sequence = QDir::tempPath().toStdString() + "/mecompare-bench-300";
        QDir().mkpath(QString::fromStdString(sequence));
        for (int n = 0; n <= 300; ++n) {
            const QString link = QString::fromStdString(sequence + "/" + frameFileName(n));
            QFile::remove(link);
            QFile::link(QString::fromStdString(framePath(sequenceFrame(n))), link);
        }
    }
    return sequence;
}

// The same 301 pictures as a YUV4MPEG2 file (4:2:0, BT.601 limited range,
// chroma averaged over 2 x 2), as a sequence is kept in the field.
const std::string& y4mSequence()
{
    static std::string path;
    if (!path.empty()) return path;
    path = QDir::tempPath().toStdString() + "/mecompare-bench-300.y4m";
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) std::abort();
    std::fprintf(out, "YUV4MPEG2 W%d H%d F25:1 Ip A1:1 C420jpeg\n", frameWidth, frameHeight);
    std::vector<std::vector<uint8_t>> planes(31);
    for (int f = 0; f <= 30; ++f) {
        const QImage picture = BitmapFileReader().read(framePath(f)).picture;
        std::vector<uint8_t>& p = planes[size_t(f)];
        const int cw = frameWidth / 2, ch = frameHeight / 2;
        p.resize(size_t(frameWidth * frameHeight + 2 * cw * ch));
        uint8_t* y = p.data();
        uint8_t* u = y + frameWidth * frameHeight;
        uint8_t* v = u + cw * ch;
        for (int row = 0; row < frameHeight; ++row)
            for (int col = 0; col < frameWidth; ++col) {
                const QRgb c = picture.pixel(col, row);
                y[row * frameWidth + col] = uint8_t((66 * qRed(c) + 129 * qGreen(c) + 25 * qBlue(c) + 128) / 256 + 16);
            }
        for (int row = 0; row < ch; ++row)
            for (int col = 0; col < cw; ++col) {
                int r = 0, g = 0, b = 0;
                for (int d = 0; d < 4; ++d) {
                    const QRgb c = picture.pixel(2 * col + d % 2, 2 * row + d / 2);
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                }
                u[row * cw + col] = uint8_t((-38 * r - 74 * g + 112 * b + 512) / 1024 + 128);
                v[row * cw + col] = uint8_t((112 * r - 94 * g - 18 * b + 512) / 1024 + 128);
            }
    }
    for (int n = 0; n <= 300; ++n) {
        const std::vector<uint8_t>& p = planes[size_t(sequenceFrame(n))];
        std::fputs("FRAME\n", out);
        std::fwrite(p.data(), 1, p.size(), out);
    }
    std::fclose(out);
    return path;
}

// Wall milliseconds of one run of command (its output dropped).
double runMilliseconds(const std::string& command)
{
    const auto start = Clock::now();
    if (std::system((command + " > /dev/null").c_str()) != 0) return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// mecompare-run --quiet over the 300 pairs of input. Besides the whole run
// per pass, a pass alone: the run less a run of one pass (start-up, loading
// the libraries, the first two frames), over the 299 passes more.
void runnerOver(benchmark::State& state, const MethodRow* row, const std::string& input)
{
    const std::string command = std::string(MECOMPARE_RUN) + " --quiet --method " + row->key + " --count ";
    const std::string quoted = " '" + input + "'";
    std::vector<double> starts;
    for (int i = 0; i < 7; ++i) starts.push_back(runMilliseconds(command + "1" + quoted));
    std::nth_element(starts.begin(), starts.begin() + 3, starts.end());
    const double startMilliseconds = starts[3];
    // The runner decodes the next frames on the other core: besides the time
    // a pass takes, the processor time it uses (all threads).
    double cpuMilliseconds = 0;
    timed(
        state,
        [&] {
            const double before = childCpuMilliseconds();
            if (std::system((command + "300" + quoted).c_str()) != 0) state.SkipWithError("mecompare-run failed");
            cpuMilliseconds += childCpuMilliseconds() - before;
        },
        300);
    state.counters["passes_per_s"] = 1e3 / state.counters["ms_per_pass"];
    state.counters["cpu_ms_per_pass"] = cpuMilliseconds / double(state.iterations()) / 300;
    state.counters["start_ms"] = startMilliseconds;
    const double passMilliseconds = (state.counters["ms_per_pass"] * 300 - startMilliseconds) / 299;
    state.counters["pass_ms"] = passMilliseconds;
    if (floorNanoseconds > 0) state.counters["pass_x_floor"] = passMilliseconds * 1e6 / floorNanoseconds;
}

void BM_Runner(benchmark::State& state, const MethodRow* row) { runnerOver(state, row, bitmapSequence()); }

// The same run over the same pictures as one .y4m file.
void BM_RunnerY4m(benchmark::State& state, const MethodRow* row) { runnerOver(state, row, y4mSequence()); }

// The runner's whole run over the 300 pairs of the .y4m against FFmpeg's
// same search over the same file: libavfilter's mestimate (16 x 16, +-7),
// in this process, its decoding included as the runner's is. FFmpeg's
// filter searches each frame against both neighbours, the previous and the
// next, so half of its time is the work the runner does. Wall time and, as
// the machine may be shared, processor time (the runner's on both its
// threads); and the runner less its start-up (a run of one pass, which
// loads FFmpeg's libraries, already loaded here) against the same.
void BM_RunnerVsFfmpeg(benchmark::State& state, const MethodRow* row)
{
    const std::string input = y4mSequence();
    const std::string command = std::string(MECOMPARE_RUN) + " --quiet --method " + row->key + " --count ";
    std::vector<double> starts;
    for (int i = 0; i < 5; ++i) starts.push_back(runMilliseconds(command + "1 '" + input + "'"));
    std::nth_element(starts.begin(), starts.begin() + 2, starts.end());
    double ours = 0, theirs = 0, oursCpu = 0, theirsCpu = 0;
    for (auto _ : state) {
        double cpu = childCpuMilliseconds();
        const double run = runMilliseconds(command + "300 '" + input + "'");
        if (run < 0) state.SkipWithError("mecompare-run failed");
        ours += run;
        oursCpu += childCpuMilliseconds() - cpu;
        cpu = cpuMilliseconds(RUSAGE_SELF);
        const auto start = Clock::now();
        if (ffmpegMestimate(input, row->key, 16, 7).size() != 299) state.SkipWithError("FFmpeg gave other pairs");
        theirs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        theirsCpu += cpuMilliseconds(RUSAGE_SELF) - cpu;
    }
    state.counters["runner_ms"] = ours / double(state.iterations());
    state.counters["ffmpeg_ms"] = theirs / double(state.iterations());
    state.counters["x_ffmpeg"] = ours / theirs;
    state.counters["cpu_x_ffmpeg"] = oursCpu / theirsCpu;
    state.counters["start_ms"] = starts[2];
    state.counters["passes_x_ffmpeg"] = (ours / double(state.iterations()) - starts[2]) / (theirs / double(state.iterations()));
}

// The pixel methods and the block searches side by side, in one run, against
// the same methods run one by one over the same 300 pairs: the processor
// time (user and system, every thread) of the one run over the sum of the
// others. Side by side the methods share the frames, decoded once, and one
// start-up. The dense flows are left out: their own work, a hundred times a
// block search's, would hide what sharing the frames saves.
void BM_AllVsOneByOne(benchmark::State& state, const std::string& (*input)())
{
    const std::string quoted = " '" + input() + "'";
    const std::string run = std::string(MECOMPARE_RUN) + " --quiet --count 300";
    std::vector<std::string> keys;
    for (const MethodRow& m : methodRegistry())
        if (m.family == MethodFamily::pixel || m.family == MethodFamily::block) keys.push_back(m.key);
    std::string list;
    for (const std::string& key : keys) list += (list.empty() ? "" : ",") + key;
    double alone = 0, together = 0;
    for (auto _ : state) {
        for (const std::string& key : keys) {
            const double before = childCpuMilliseconds();
            if (runMilliseconds(run + " --method " + key + quoted) < 0) state.SkipWithError("mecompare-run failed");
            alone += childCpuMilliseconds() - before;
        }
        const double before = childCpuMilliseconds();
        if (runMilliseconds(run + " --method " + list + quoted) < 0) state.SkipWithError("mecompare-run failed");
        together += childCpuMilliseconds() - before;
    }
    const double n = double(state.iterations());
    state.counters["methods"] = double(keys.size());
    state.counters["one_by_one_cpu_ms"] = alone / n;
    state.counters["all_cpu_ms"] = together / n;
    state.counters["all_x_one_by_one"] = together / alone;
}

// 300 CIF frames of a texture moving 1 px a frame, encoded once with
// libx264 at a quantiser of 26 (a usual quality) so that every P-frame
// refers to the frame before (one reference, no B-frames, an intra frame
// every 10).
const std::string& h264Sequence()
{
    static std::string path;
    if (!path.empty()) return path;
    path = QDir::tempPath().toStdString() + "/mecompare-bench-300-h264.mkv";
    encodeVideo(path, movingPictures(frameWidth, frameHeight, 300), "libx264", "refs=1:qmin=26:qmax=26");
    return path;
}

// What the codec adds to reading a video: every frame's luma read from the
// H.264 file (one decoder thread, in this thread) with the decoder's vectors
// exported and made into each pair's field (codecVectorsPass), against
// reading the same frames without them. codec_x_decode: the extra time over
// the reading alone; the target is at most 0.2.
void BM_CodecVectorsOverDecode(benchmark::State& state)
{
    const std::string input = h264Sequence();
    const auto readAll = [&](bool vectors) {
        VideoOptions o;
        o.decodeAhead = false;
        o.decoderThreads = 1;
        o.codecVectors = vectors;
        const std::shared_ptr<FrameSource> source = openSequence(input, o);
        WorkStore w;
        Frame before;
        const auto start = Clock::now();
        for (int32_t n = 0; n < source->framesPresent(); ++n) {
            Frame f = source->frame(n, FrameNeeds::lumaOnly);
            if (vectors && n > 0) {
                const LumaView t = before.luma->view(), t1 = f.luma->view();
                codecVectorsPass(w, {n - 1, QImage(), QImage(), t, t1, nullptr, BlockParams{}, {}, {}, f.codecVectors.get()});
                benchmark::DoNotOptimize(w.field.samples.data());
            }
            before = std::move(f);
        }
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    double plain = 0, withVectors = 0;
    for (auto _ : state) {
        plain += readAll(false);
        withVectors += readAll(true);
    }
    const double n = double(state.iterations());
    state.counters["decode_ms"] = plain / n;
    state.counters["with_codec_ms"] = withVectors / n;
    state.counters["codec_x_decode"] = (withVectors - plain) / plain;
}

} // namespace

BENCHMARK(BM_CodecVectorsOverDecode)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchNtss)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchTss)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchFlow)->Unit(benchmark::kMillisecond);
// Per method, from the registry: the tick, the quality measures, the runner.
// A benchmark's pair in its own layout, made once from frames 0 and 1 in
// that layout's formats, with a truth of the frames' size (1 px right; twice
// it for Spring) and Sintel's masks: what reading the pair (frames, truth, masks) and its
// dense measures cost, against the floor of the same pair. "own" is an
// "I (n)" folder with "I (0).flo".
struct LayoutPair {
    QTemporaryDir dir;
    PictureList pictures;
};

const LayoutPair& layoutPair(const std::string& layout)
{
    static std::map<std::string, std::unique_ptr<LayoutPair>> made;
    std::unique_ptr<LayoutPair>& p = made[layout];
    if (p) return *p;
    p = std::make_unique<LayoutPair>();
    const QString root = p->dir.path();
    auto put = [&](const QString& rel, const QImage& image) {
        QDir().mkpath(QFileInfo(root + "/" + rel).path());
        image.save(root + "/" + rel);
    };
    const QImage t(QString::fromStdString(framePath(0))), t1(QString::fromStdString(framePath(1)));
    FlowTruth truth{t.width(), t.height(), std::vector<float>(2 * size_t(t.width()) * size_t(t.height())), {}};
    for (size_t i = 0; i < truth.uv.size(); i += 2) truth.uv[i] = 1;
    auto putFlo = [&](const QString& rel) {
        QDir().mkpath(QFileInfo(root + "/" + rel).path());
        writeFlowFile((root + "/" + rel).toStdString(), truth);
    };
    QImage kitti(t.size(), QImage::Format_RGBX64);
    kitti.fill(QColor::fromRgba64(32768 + 64, 32768, 1, 65535));
    QImage mask(t.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    if (layout == "own") {
        QFile::copy(QString::fromStdString(framePath(0)), root + "/I (0).bmp");
        QFile::copy(QString::fromStdString(framePath(1)), root + "/I (1).bmp");
        putFlo("I (0).flo");
    } else if (layout == "middlebury") {
        put("other-data/S/frame10.png", t);
        put("other-data/S/frame11.png", t1);
        putFlo("other-gt-flow/S/flow10.flo");
    } else if (layout == "sintel") {
        put("training/clean/s/frame_0001.png", t);
        put("training/clean/s/frame_0002.png", t1);
        putFlo("training/flow/s/frame_0001.flo");
        put("training/occlusions/s/frame_0001.png", mask);
        put("training/invalid/s/frame_0001.png", mask);
    } else if (layout == "kitti") {
        put("training/image_2/000000_10.png", t);
        put("training/image_2/000000_11.png", t1);
        put("training/flow_occ/000000_10.png", kitti);
        put("training/flow_noc/000000_10.png", kitti);
    } else if (layout == "hd1k") {
        put("hd1k_input/image_2/000000_0000.png", t);
        put("hd1k_input/image_2/000000_0001.png", t1);
        put("hd1k_flow_gt/flow_occ/000000_0000.png", kitti);
    } else if (layout == "chairs") {
        put("data/00001_img1.ppm", t);
        put("data/00001_img2.ppm", t1);
        putFlo("data/00001_flow.flo");
    } else if (layout == "spring") {
        put("train/0001/frame_left/frame_left_0001.png", t);
        put("train/0001/frame_left/frame_left_0002.png", t1);
        FlowTruth fine{t.width(), t.height(), {}, std::vector<float>(8 * size_t(t.width()) * size_t(t.height()))};
        for (size_t i = 0; i < fine.fine.size(); i += 2) fine.fine[i] = 1;
        QDir().mkpath(root + "/train/0001/flow_FW_left");
        writeSpringFlow((root + "/train/0001/flow_FW_left/flow_FW_left_0001.flo5").toStdString(), fine);
    }
    if (layout == "own") {
        p->pictures = {root.toStdString(), {root.toStdString() + "/I (0).bmp", root.toStdString() + "/I (1).bmp"}, {}};
        const std::string stem = root.toStdString() + "/I (0)";
        p->pictures.truth.push_back({stem + ".flo", TruthFormat::flo, stem + ".occ.png", stem + ".invalid.png", {}});
    } else {
        p->pictures = findLayouts(root.toStdString()).at(0).pictures;
    }
    return *p;
}

void BM_LayoutPair(benchmark::State& state, std::string layout)
{
    const LayoutPair& pair = layoutPair(layout);
    // A field to measure: one DS pass over the bench's own pair.
    static std::unique_ptr<Run> run;
    if (!run) {
        run = std::make_unique<Run>(*findMethodRow("ds"), std::make_shared<BmpFolderSource>(framesDir), RunOptions{});
        run->pass();
    }
    const VectorField& field = *run->lastPass()->field;
    timed(state, [&] {
        PictureListSource source(pair.pictures); // nothing kept from the last read
        const Frame t = source.frame(0), t1 = source.frame(1);
        const TruthFiles files = source.truthFiles(0);
        const int w = t.picture.width(), h = t.picture.height();
        const FlowTruth truth = readFlowAs(files.format, files.flow, w, h);
        TruthMasks masks = readTruthMasks(files.occluded, files.invalid, w, h);
        if (!files.nonOccludedFlow.empty()) masks.occluded = kittiOcclusion(truth, files.nonOccludedFlow);
        benchmark::DoNotOptimize(measureDense(field, truth, masks));
        benchmark::DoNotOptimize(t1.picture.constBits());
    });
}

// The codec's vectors come only with a coded video: over the bench's
// bitmaps it has nothing to do (BM_CodecVectorsOverDecode times it).
bool overBitmaps(const MethodRow& m) { return m.family != MethodFamily::codec; }
// The dense-flow targets, on the two Middlebury pairs the repository holds
// (tests/data/middlebury): each OpenCV method's pass (OpenCV's call and the
// field made of its flow) against OpenCV's own call on the same frames, and
// hs-pyramid's pass against farneback's and its dense EPE. Our pass and the
// bare call alternate within one run, so that the ratio is of one machine's
// one moment; each is the median of its repetitions.
struct DensePair {
    LumaPlane t, t1;
    FlowTruth truth;
};

const DensePair& densePair(const std::string& scene)
{
    static std::map<std::string, std::unique_ptr<DensePair>> made;
    std::unique_ptr<DensePair>& p = made[scene];
    if (p) return *p;
    p = std::make_unique<DensePair>();
    const std::string root = MECOMPARE_SOURCE_DIR "/tests/data/middlebury";
    const std::string frames = root + "/other-data/" + scene + "/frame1";
    fillPictureLuma(QImage(QString::fromStdString(frames + "0.png")).convertToFormat(QImage::Format_RGB32), p->t);
    fillPictureLuma(QImage(QString::fromStdString(frames + "1.png")).convertToFormat(QImage::Format_RGB32), p->t1);
    p->truth = readFlowFile(root + "/other-gt-flow/" + scene + "/flow10.flo", p->t.width, p->t.height);
    return *p;
}

cv::Mat matOf(const LumaPlane& p) { return cv::Mat(p.height, p.width, CV_8UC1, const_cast<uint8_t*>(p.pixels.data())); }

// OpenCV's own call of a method, as dense/opencv_flow.cpp makes it.
void bareCall(const std::string& key, const cv::Mat& t, const cv::Mat& t1, cv::Mat& flow,
              std::vector<cv::Point2f>& points, std::vector<cv::Point2f>& tracked)
{
    const std::map<std::string, int> presets{{"dis-ultrafast", cv::DISOpticalFlow::PRESET_ULTRAFAST},
                                             {"dis-fast", cv::DISOpticalFlow::PRESET_FAST},
                                             {"dis-medium", cv::DISOpticalFlow::PRESET_MEDIUM}};
    if (presets.count(key)) {
        flow.release();
        cv::DISOpticalFlow::create(presets.at(key))->calc(t, t1, flow);
    } else if (key == "farneback") {
        cv::calcOpticalFlowFarneback(t, t1, flow, 0.5, 3, 15, 3, 5, 1.2, 0);
    } else {
        points.clear();
        for (int y = 0; y + 8 <= t.rows; y += 7)
            for (int x = 0; x + 8 <= t.cols; x += 7) points.emplace_back(float(x) + 3.5f, float(y) + 3.5f);
        std::vector<uchar> status;
        std::vector<float> error;
        cv::calcOpticalFlowPyrLK(t, t1, points, tracked, status, error);
    }
}

double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// key's pass over the pair (a fresh run's first pass, as every pair of a
// data set is) against `against`: OpenCV's own call (against empty), or
// another method's pass. Counters: both times in ms, their ratio, and the
// pass's dense EPE.
void BM_DenseTarget(benchmark::State& state, std::string key, std::string against, std::string scene)
{
    const DensePair& pair = densePair(scene);
    cv::setNumThreads(1); // as the methods run
    const MethodRow* m = findMethodRow(key);
    const MethodRow* other = against.empty() ? nullptr : findMethodRow(against);
    const QImage none;
    const PassInput in{0, none, none, pair.t.view(), pair.t1.view(), nullptr, BlockParams{}};
    WorkStore ours, theirs;
    cv::Mat flow;
    std::vector<cv::Point2f> points, tracked;
    const cv::Mat t = matOf(pair.t), t1 = matOf(pair.t1);
    auto time = [](auto body) {
        const auto start = Clock::now();
        body();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    std::vector<double> own, base;
    for (auto _ : state) {
        own.push_back(time([&] { m->pass(ours, in); }));
        base.push_back(time([&] {
            if (other)
                other->pass(theirs, in);
            else
                bareCall(key, t, t1, flow, points, tracked);
        }));
    }
    const double a = medianOf(own), b = medianOf(base);
    state.counters["ms_pass"] = a;
    state.counters[other ? "ms_" + against : "ms_opencv"] = b;
    state.counters["ratio"] = a / b;
    state.counters["dense_epe"] = measureDense(ours.field, pair.truth, TruthMasks{})[DenseRegion::all].meanEpe();
}

void registerMethodBenchmarks()
{
    for (const MethodRow& m : methodRegistry())
        if (overBitmaps(m))
            benchmark::RegisterBenchmark(("BM_EnginePass/" + std::string(m.key)).c_str(), BM_EnginePass, &m, 1,
                                         CostKind::sad)
                ->Unit(benchmark::kMillisecond);
    for (const MethodRow& m : methodRegistry())
        if (m.blockMethod)
            benchmark::RegisterBenchmark(("BM_EnginePassSubpel/" + std::string(m.key) + "/4").c_str(), BM_EnginePass,
                                         &m, 4, CostKind::sad)
                ->Unit(benchmark::kMillisecond);
    for (const MethodRow& m : methodRegistry())
        if (m.blockMethod)
            benchmark::RegisterBenchmark(("BM_EnginePassRate/" + std::string(m.key)).c_str(), BM_EnginePass, &m, 1,
                                         CostKind::sadRate)
                ->Unit(benchmark::kMillisecond);
    for (const BlockMethod& m : blockMethods())
        for (const auto& [cost, costName] : {std::pair{CostKind::sad, "sad"}, std::pair{CostKind::sadRate, "sad-rate"}})
            for (int partitions : {16, 8, 4})
                benchmark::RegisterBenchmark(
                    ("BM_BlockSearch/" + std::string(m.key) + "/" + costName + "/" + std::to_string(partitions)).c_str(),
                    BM_BlockSearch, &m, cost, partitions)
                    ->Unit(benchmark::kMillisecond);
    for (const MethodEntry& m : methodTable())
        if (overBitmaps(*m.row))
            benchmark::RegisterBenchmark(("BM_Tick/" + std::string(m.row->key)).c_str(), BM_Tick, &m)
                ->Unit(benchmark::kMillisecond);
    for (const MethodRow& m : methodRegistry())
        if (overBitmaps(m))
            benchmark::RegisterBenchmark(("BM_Quality/" + std::string(m.key)).c_str(), BM_Quality, &m)
                ->Unit(benchmark::kMillisecond);
    for (const MethodRow& m : methodRegistry())
        if (overBitmaps(m))
            benchmark::RegisterBenchmark(("BM_Runner/" + std::string(m.key)).c_str(), BM_Runner, &m)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
    for (const char* key : {"tdls", "epzs", "umh"})
        benchmark::RegisterBenchmark(("BM_RunnerVsFfmpeg/" + std::string(key)).c_str(), BM_RunnerVsFfmpeg,
                                     findMethodRow(key))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    for (const char* key : {"ntss", "full", "es", "ds"})
        benchmark::RegisterBenchmark(("BM_RunnerY4m/" + std::string(key)).c_str(), BM_RunnerY4m, findMethodRow(key))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    for (const char* layout : {"own", "middlebury", "sintel", "kitti", "hd1k", "chairs", "spring"})
        benchmark::RegisterBenchmark(("BM_LayoutPair/" + std::string(layout)).c_str(), BM_LayoutPair, std::string(layout))
            ->Unit(benchmark::kMillisecond);
    for (const char* scene : {"RubberWhale", "Urban2"}) {
        for (const char* key : {"dis-ultrafast", "dis-fast", "dis-medium", "farneback", "pyrlk"})
            benchmark::RegisterBenchmark(("BM_DenseTarget/" + std::string(key) + "/" + scene).c_str(), BM_DenseTarget,
                                         std::string(key), std::string(), std::string(scene))
                ->Unit(benchmark::kMillisecond)
                ->Iterations(15);
        benchmark::RegisterBenchmark(("BM_DenseTarget/hs-pyramid/" + std::string(scene)).c_str(), BM_DenseTarget,
                                     std::string("hs-pyramid"), std::string("farneback"), std::string(scene))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    benchmark::RegisterBenchmark("BM_AllVsOneByOne/bitmaps", BM_AllVsOneByOne, &bitmapSequence)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_AllVsOneByOne/y4m", BM_AllVsOneByOne, &y4mSequence)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const char* dir = std::getenv("MECOMPARE_BENCH_FRAMES");
    if (!dir || !QFile::exists(QString::fromStdString(std::string(dir) + "/I (30).bmp"))) {
        std::fprintf(stderr, "mecompare-bench: set MECOMPARE_BENCH_FRAMES to a folder with \"I (0).bmp\" .. \"I (30).bmp\"\n");
        return 2;
    }
    framesDir = QDir(dir).absolutePath().toStdString();
    Application->Initialize();
    Application->CreateForm(&Form1);
    floorNanoseconds = medianFloorNanoseconds();
    std::printf("floor: %.3f ms per pass (median of 600), the divisor of every x_floor\n", floorNanoseconds / 1e6);
    registerMethodBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
