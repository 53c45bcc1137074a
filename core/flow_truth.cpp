#include "core/flow_truth.h"

#include "core/exceptions.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

static_assert(std::endian::native == std::endian::little, "the .flo layout is read as it lies in memory");

namespace {

constexpr float flowTag = 202021.25f;
constexpr int64_t headerBytes = 12;

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

[[noreturn]] void refuse(const std::string& path, const std::string& why)
{
    throw EInvalidGraphic("Flow file is not valid: \"" + path + "\" (" + why + ").");
}

} // namespace

FlowTruth readFlowFile(const std::string& path, int width, int height, FlowTruth spare)
{
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) throw EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(errno) + ".");
    unsigned char header[headerBytes];
    if (std::fread(header, 1, headerBytes, f.get()) != headerBytes) refuse(path, "shorter than its header");
    float tag;
    int32_t w, h;
    std::memcpy(&tag, header, 4);
    std::memcpy(&w, header + 4, 4);
    std::memcpy(&h, header + 8, 4);
    if (tag != flowTag) refuse(path, "no .flo tag");
    if (w != width || h != height)
        refuse(path, "it is " + std::to_string(w) + " x " + std::to_string(h) + ", the frames " +
                         std::to_string(width) + " x " + std::to_string(height));
    FlowTruth t = std::move(spare);
    t.width = w;
    t.height = h;
    t.uv.resize(2 * size_t(w) * size_t(h));
    t.fine.clear();
    const size_t want = t.uv.size();
    if (std::fread(t.uv.data(), sizeof(float), want, f.get()) != want) refuse(path, "shorter than its size says");
    if (std::fgetc(f.get()) != EOF) refuse(path, "longer than its size says");
    return t;
}

bool writeFlowFile(const std::string& path, const FlowTruth& truth)
{
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    const int32_t size[2] = {truth.width, truth.height};
    bool ok = std::fwrite(&flowTag, 4, 1, f.get()) == 1 && std::fwrite(size, 4, 2, f.get()) == 2 &&
              std::fwrite(truth.uv.data(), sizeof(float), truth.uv.size(), f.get()) == truth.uv.size();
    return std::fclose(f.release()) == 0 && ok;
}
