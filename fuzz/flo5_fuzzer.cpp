// libFuzzer target: arbitrary bytes as a Spring .flo5 file through
// readSpringFlow, for a 4 x 3 frame, as a pass reads a pair's known motion.
// Whatever the bytes, the result must be a truth holding the file's 8 x 6 x 2
// values, uv the (2x, 2y) of each pixel's four, or one line naming the file;
// never a crash, a hang or anything HDF5 prints. The reader forks a child
// for HDF5 (Debian's library is not safe on hostile files), so this target
// makes a few hundred inputs a second and has a target of its own: the .flo
// and PNG readers keep their speed in flo_fuzzer.cpp. HDF5 is not
// instrumented: coverage guides it through this program's checks only.
#include "core/exceptions.h"
#include "flo5/spring_flow.h"
#include "fuzz/scratch_folder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

std::string path;
FlowTruth spare;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    path = makeScratchFolder("flo5") + "/flow_FW_left_0001.flo5";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr int w = 4, h = 3;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    FlowTruth truth;
    try {
        truth = readSpringFlow(path, w, h, std::move(spare));
    } catch (const Exception& e) {
        const std::string& m = e.Message();
        if (m.find("\"" + path + "\"") == std::string::npos || m.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    if (truth.width != w || truth.height != h || truth.uv.size() != 2 * w * h || truth.fine.size() != 2 * 4 * w * h)
        std::abort();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (std::memcmp(&truth.uv[2 * size_t(y * w + x)], &truth.fine[2 * size_t(2 * y * 2 * w + 2 * x)],
                            2 * sizeof(float)) != 0)
                std::abort();
    spare = std::move(truth);
    return 0;
}
