// blocks_bench: a pass of each block method on a CIF pair, as a ratio to the
// floor measured in the same run: one plain pass that reads both luma planes
// once (their byte sum). Times are the thread's processor time. Also each method on every cost path, and the cost
// kernels alone, so the SIMD speed-up shows as a ratio too.
//
// Frames: a synthetic textured CIF pair (crossing waves, moved by (3, -2),
// noise of ±4); this library has no image decoding. The window program's
// bench feeds real frames through the same searchBlocks call.
#include "blocks/block_history.h"
#include "blocks/block_search.h"
#include "blocks/lambda.h"
#include "blocks/tests/frames.h"
#include "core/luma_interpolation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Processor time of this thread: other work on a shared machine does not
// stretch it, as it would stretch wall time.
double threadNanoseconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

const LumaPlane reference = texturedPlane(352, 288, 1);
const LumaPlane current = movedPlane(reference, 3, -2, 4, 2);
double floorNanoseconds = 0;

__attribute__((noinline)) uint64_t floorPass(const LumaPlane& a, const LumaPlane& b)
{
    uint64_t sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) sum += a.pixels[i];
    for (size_t i = 0; i < b.pixels.size(); ++i) sum += b.pixels[i];
    return sum;
}

double measureFloor()
{
    std::vector<double> times;
    for (int i = 0; i < 2001; ++i) {
        const double start = threadNanoseconds();
        benchmark::DoNotOptimize(floorPass(reference, current));
        times.push_back(threadNanoseconds() - start);
    }
    std::nth_element(times.begin(), times.begin() + 1000, times.end());
    return times[1000];
}

template <class Body>
void timed(benchmark::State& state, Body body)
{
    double total = 0;
    for (auto _ : state) {
        const double start = threadNanoseconds();
        body();
        total += threadNanoseconds() - start;
    }
    const double perPass = total / double(state.iterations());
    state.counters["ms_per_pass"] = perPass / 1e6;
    state.counters["x_floor"] = perPass / floorNanoseconds;
}

void floorBenchmark(benchmark::State& state)
{
    timed(state, [] { benchmark::DoNotOptimize(floorPass(reference, current)); });
}

void methodBenchmark(benchmark::State& state, const BlockMethod* method, SadPath path, BlockParams params)
{
    VectorField field;
    BlockHistory history; // a run's: EPZS starts from the previous pass
    HalfSamplePlanes planes; // the run's, as a pass of the program has them
    searchBlocks(*method, reference.view(), current.view(), params, field, path, &history, &planes);
    double points = 0;
    for (const FieldSample& s : field.samples) points += s.points;
    timed(state, [&] {
        searchBlocks(*method, reference.view(), current.view(), params, field, path, &history, &planes);
        benchmark::DoNotOptimize(field.samples.data());
    });
    state.counters["points_per_block"] = points / double(field.samples.size());
}

// One cost kernel over many block pairs of the CIF frames: ns per SAD.
void kernelBenchmark(benchmark::State& state, SadPath path, int block)
{
    const SadFunction sad = sadFunction(path, block);
    const int count = 1024;
    std::vector<std::pair<int, int>> offsets(count);
    for (int i = 0; i < count; ++i) offsets[i] = {(i * 37) % (352 - block - 8), (i * 53) % (288 - block - 8)};
    double total = 0;
    for (auto _ : state) {
        const double start = threadNanoseconds();
        uint32_t sum = 0;
        for (const auto& [x, y] : offsets)
            sum += sad(current.pixels.data() + y * 352 + x, 352, reference.pixels.data() + (y + 3) * 352 + x + 5,
                       352, noSadLimit);
        benchmark::DoNotOptimize(sum);
        total += threadNanoseconds() - start;
    }
    state.counters["ns_per_sad"] = total / double(state.iterations()) / count;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    floorNanoseconds = measureFloor();
    benchmark::RegisterBenchmark("floor", floorBenchmark);
    for (const BlockMethod& method : blockMethods())
        benchmark::RegisterBenchmark(("block/" + std::string(method.key)).c_str(), methodBenchmark, &method,
                                     fastestSadPath(), BlockParams{});
    // Refined below the pixel: against block/KEY of the same run, the cost
    // of the refinement (subpel/KEY/4 - block/KEY, in floors).
    for (const BlockMethod& method : blockMethods())
        for (const int subpel : {2, 4})
            benchmark::RegisterBenchmark(("subpel/" + std::string(method.key) + "/" + std::to_string(subpel)).c_str(),
                                         methodBenchmark, &method, fastestSadPath(), BlockParams{.block = 16, .range = 7, .subpel = subpel});
    // Under an encoder's cost (sad-rate at QP 28): against block/KEY, what the
    // rate term costs the search alone.
    for (const BlockMethod& method : blockMethods())
        benchmark::RegisterBenchmark(("rate/" + std::string(method.key)).c_str(), methodBenchmark, &method,
                                     fastestSadPath(),
                                     BlockParams{.block = 16, .range = 7, .cost = {CostKind::sadRate, lambdaMotion(28)}});
    // Every half sample of the frame: what a pass whose blocks read
    // everywhere makes (a pass makes only what its blocks read).
    benchmark::RegisterBenchmark("subpel/half-sample-planes", [](benchmark::State& state) {
        HalfSamplePlanes planes;
        planes.setFrame(reference.view());
        planes.makeAll();
        timed(state, [&] {
            planes.setFrame(reference.view());
            planes.makeAll();
            ptrdiff_t stride;
            benchmark::DoNotOptimize(planes.block({3, 0, 0}, 0, 0, stride));
        });
    });
    for (const SadPath path : {SadPath::scalar, SadPath::sse2, SadPath::avx2}) {
        if (!sadPathAvailable(path)) continue;
        for (const int block : {8, 16, 32})
            for (const BlockMethod& method : blockMethods())
                benchmark::RegisterBenchmark(("path/" + std::string(sadPathName(path)) + "/" + std::to_string(block) + "/" +
                                              std::string(method.key)).c_str(),
                                             methodBenchmark, &method, path, BlockParams{block, 7});
        for (const int block : {8, 16, 32})
            benchmark::RegisterBenchmark(("sad/" + std::string(sadPathName(path)) + "/" + std::to_string(block)).c_str(),
                                         kernelBenchmark, path, block);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
