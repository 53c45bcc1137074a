// Writes the .flo seed corpus: small valid files (plain motion, unknown
// values, one pixel) and broken ones (no values, cut short, a byte too
// many, a wrong or byte-swapped tag, a short header, sizes of zero, below
// zero and far beyond any frame); and KITTI 16-bit PNG truth, valid, of 8
// bits and cut short; and Spring .flo5 truth for a 4 x 3 frame, valid, of
// another size and cut short (h5py's gzip-compressed, float16 and float64
// variants lie beside them, made once: flo5-h5py-*).
#include "flo5/spring_flow.h"

#include <QBuffer>
#include <QImage>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

static_assert(std::endian::native == std::endian::little, "the values are written as they lie in memory");

namespace {

std::string bytesOf(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

// Tag, width, height and the values, little-endian as the format lays them.
std::string flo(float tag, int32_t w, int32_t h, const std::vector<float>& uv)
{
    return bytesOf(&tag, 4) + bytesOf(&w, 4) + bytesOf(&h, 4) + bytesOf(uv.data(), uv.size() * sizeof(float));
}

std::vector<float> motion(int w, int h)
{
    std::vector<float> uv(2 * size_t(w) * size_t(h));
    for (size_t i = 0; i < uv.size(); ++i) uv[i] = float(i % 9) * 0.75f - 3.0f;
    return uv;
}

// A 4 x 3 KITTI flow PNG: 16 bits (u, v, valid) or 8.
std::string kittiPng(bool sixteen)
{
    QImage image(4, 3, QImage::Format_RGBX64);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            reinterpret_cast<QRgba64*>(image.scanLine(y))[x] =
                QRgba64::fromRgba64(uint16_t(32768 + 64 * x - 7), uint16_t(32768 - 96 * y), uint16_t(x != 2), 65535);
    if (!sixteen) image = image.convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes.toStdString();
}

// Spring's .flo5 of a w x h frame, through HDF5 into a scratch file.
std::string flo5(int w, int h, const std::string& scratch)
{
    FlowTruth t;
    t.width = w;
    t.height = h;
    t.fine = motion(2 * w, 2 * h);
    if (!writeSpringFlow(scratch, t)) return {};
    std::string bytes;
    if (FILE* f = std::fopen(scratch.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
        std::fclose(f);
    }
    std::remove(scratch.c_str());
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write-flo-seeds FOLDER\n");
        return 2;
    }
    constexpr float tag = 202021.25f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::string plain = flo(tag, 4, 3, motion(4, 3));
    const std::string scratch = std::string(argv[1]) + "/.scratch.flo5";
    const std::string spring = flo5(4, 3, scratch);
    std::string swapped = plain;
    for (int i = 0; i < 2; ++i) std::swap(swapped[i], swapped[3 - i]);
    const struct {
        const char* name;
        std::string bytes;
    } seeds[] = {
        {"valid-4x3", plain},
        {"valid-unknown-3x2", flo(tag, 3, 2, {1e10f, 0.5f, nan, -2.0f, -inf, 1.0f, 0, 0, -1e9f, 1e9f, 3.25f, nan})},
        {"valid-1x1", flo(tag, 1, 1, {0.25f, -0.25f})},
        {"values-missing-4x3", flo(tag, 4, 3, {})},
        {"cut-short-4x3", plain.substr(0, plain.size() - 5)},
        {"byte-too-many-4x3", plain + '\0'},
        {"wrong-tag-4x3", flo(202021.0f, 4, 3, motion(4, 3))},
        {"byte-swapped-4x3", swapped},
        {"short-header", plain.substr(0, 7)},
        {"size-zero", flo(tag, 0, 0, {})},
        {"size-below-zero", flo(tag, -4, 3, motion(4, 3))},
        {"size-beyond-any-frame", flo(tag, 1 << 30, 1 << 30, motion(2, 2))},
        {"kitti-valid-4x3.png", kittiPng(true)},
        {"kitti-8-bit-4x3.png", kittiPng(false)},
        {"kitti-cut-short-4x3.png", kittiPng(true).substr(0, kittiPng(true).size() / 2)},
        {"flo5-valid-4x3.flo5", spring},
        {"flo5-3x3.flo5", flo5(3, 3, scratch)},
        {"flo5-cut-short-4x3.flo5", spring.substr(0, spring.size() / 2)},
    };
    for (const auto& s : seeds) {
        const std::string name = s.name;
        const bool named = name.ends_with(".png") || name.ends_with(".flo5");
        const std::string file = std::string(argv[1]) + "/" + name + (named ? "" : ".flo");
        FILE* f = std::fopen(file.c_str(), "wb");
        if (!f || std::fwrite(s.bytes.data(), 1, s.bytes.size(), f) != s.bytes.size() || std::fclose(f) != 0) {
            std::fprintf(stderr, "write-flo-seeds: cannot write \"%s\"\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
