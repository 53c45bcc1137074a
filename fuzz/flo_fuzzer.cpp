// libFuzzer target: arbitrary bytes as a Middlebury .flo file through
// readFlowFile, as a pass reads a pair's known motion. The reader is told
// the frames' size the header claims when that is a plausible frame (so
// that the values are read), else 4 x 3 (so that the size is refused).
// Whatever the bytes, the result must be a truth of exactly that size whose
// values are the file's bytes as they lie, from a file of exactly the right
// length, or an error naming the file: never a crash, an overflow or a huge
// allocation. The truth read last is handed back as the spare, as a run
// hands back the one it no longer needs.
//
// Bytes that begin as a PNG does go to KITTI's 16-bit PNG truth reader
// instead (decodeKittiFlow), told the size the PNG header claims when
// plausible: a truth of that size whose values are unknown or within the
// format's range, or an error naming the file. One target for both keeps
// make test's fuzzing minute as it was.
#include "core/exceptions.h"
#include "core/flow_truth.h"
#include "core/kitti_flow.h"
#include "core/png_check.h"
#include "fuzz/png_header.h"
#include "fuzz/scratch_folder.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr int64_t headerBytes = 12;
constexpr int64_t largestFrame = 256 * 256; // pixels: keeps an input cheap

std::string path;
FlowTruth spare;

void writeInput(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

std::pair<int, int> frameSize(const uint8_t* data, size_t size)
{
    if (size < size_t(headerBytes)) return {4, 3};
    int32_t w, h;
    std::memcpy(&w, data + 4, 4);
    std::memcpy(&h, data + 8, 4);
    if (w < 1 || h < 1 || int64_t(w) * h > largestFrame) return {4, 3};
    return {w, h};
}

// The size the PNG claims when it is a plausible frame.
std::pair<int, int> pngSize(const uint8_t* data, size_t size)
{
    const auto claimed = pngClaimedSize(data, size);
    if (!claimed) return {4, 3};
    const auto [w, h] = *claimed;
    if (w < 1 || h < 1 || w > largestFrame || h > largestFrame || w * h > largestFrame) return {4, 3}; // no overflow
    return {int(w), int(h)};
}

int fuzzKittiPng(const uint8_t* data, size_t size)
{
    const auto [w, h] = pngSize(data, size);
    const std::string name = "fuzzed.png";
    FlowTruth truth;
    try {
        truth = decodeKittiFlow(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), name, w,
                                h, std::move(spare));
    } catch (const Exception& e) {
        if (e.Message().find("\"" + name + "\"") == std::string::npos) std::abort(); // must name the file
        return 0;
    }
    if (truth.width != w || truth.height != h || truth.uv.size() != 2 * size_t(w) * size_t(h)) std::abort();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double u, v;
            if (truth.at(x, y, u, v) && (u < -512 || u >= 512 || v < -512 || v >= 512)) std::abort();
        }
    spare = std::move(truth);
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // libpng's complaints about broken PNGs, through Qt: thousands of lines.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    path = makeScratchFolder("flo") + "/I (0).flo";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (isPng(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))))
        return fuzzKittiPng(data, size);
    writeInput(data, size);
    const auto [w, h] = frameSize(data, size);
    FlowTruth truth;
    try {
        truth = readFlowFile(path, w, h, std::move(spare));
    } catch (const Exception& e) {
        if (e.Message().find("\"" + path + "\"") == std::string::npos) std::abort(); // must name the file
        return 0;
    }
    const size_t values = 2 * size_t(w) * size_t(h);
    if (truth.width != w || truth.height != h || truth.uv.size() != values) std::abort();
    if (size != size_t(headerBytes) + values * sizeof(float)) std::abort(); // nothing missing or left over
    if (std::memcmp(truth.uv.data(), data + headerBytes, values * sizeof(float)) != 0) std::abort();
    double u, v;
    if (truth.at(w, 0, u, v) || truth.at(0, h, u, v) || truth.at(-1, 0, u, v)) std::abort(); // outside
    for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) truth.at(x, y, u, v);
    spare = std::move(truth);
    return 0;
}
