#include "demo/demo_sequence.h"

#include <QDir>

#include <cmath>
#include <cstdint>

namespace {

uint32_t hash(int32_t x, int32_t y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Smooth value noise on a grid of the given cell size, 0..1.
double valueNoise(double u, double v, int cell, uint32_t seed)
{
    const double fu = u / cell, fv = v / cell;
    const int32_t iu = int32_t(std::floor(fu)), iv = int32_t(std::floor(fv));
    const double tu = fu - iu, tv = fv - iv;
    const double su = tu * tu * (3 - 2 * tu), sv = tv * tv * (3 - 2 * tv);
    auto corner = [&](int dx, int dy) { return (hash(iu + dx, iv + dy, seed) & 0xFFFF) / 65535.0; };
    const double top = corner(0, 0) * (1 - su) + corner(1, 0) * su;
    const double bottom = corner(0, 1) * (1 - su) + corner(1, 1) * su;
    return top * (1 - sv) + bottom * sv;
}

// A texture of smooth noise at two scales, hard-edged stripes and a fine
// grain, so that nearly every pixel has its own colour.
QRgb texture(int32_t u, int32_t v, uint32_t seed)
{
    const double coarse = valueNoise(u, v, 24, seed);
    const double fine = valueNoise(u, v, 6, seed + 1);
    const bool stripe = ((u + 2 * v) / 17) % 3 == 0;
    const uint32_t grain = hash(u, v, seed + 2);
    const int r = int(150 * coarse + 80 * fine + (stripe ? 20 : 0)) + int(grain & 7);
    const int g = int(120 * fine + 100 * coarse) + int((grain >> 3) & 7);
    const int b = int(200 * (1 - coarse) + (stripe ? 40 : 0)) + int((grain >> 6) & 7);
    return qRgb(std::min(r, 255), std::min(g, 255), std::min(b, 255));
}

} // namespace

QImage demoFrame(int n, const DemoMotion& m)
{
    QImage image(352, 288, QImage::Format_RGB32);
    const QPoint bg = m.background * n;
    const QRect box(m.boxStart + m.box * n, m.boxSize);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = box.contains(x, y) ? texture(x - box.left(), y - box.top(), 77)
                                         : texture(x - bg.x() + 1000, y - bg.y() + 1000, 11);
    }
    return image;
}

FlowTruth demoTruth(int n, const DemoMotion& m)
{
    FlowTruth t;
    t.width = 352;
    t.height = 288;
    t.uv.resize(2 * size_t(t.width) * size_t(t.height));
    const QRect box(m.boxStart + m.box * n, m.boxSize);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            const QPoint motion = box.contains(x, y) ? m.box : m.background;
            float* uv = &t.uv[2 * (size_t(y) * size_t(t.width) + size_t(x))];
            uv[0] = float(motion.x());
            uv[1] = float(motion.y());
        }
    return t;
}

std::string demoMotionText(const DemoMotion& m)
{
    auto vec = [](QPoint p) { return "(" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + ")"; };
    return "Background moves by " + vec(m.background) + " pixels per frame (x right, y down); a " +
           std::to_string(m.boxSize.width()) + " x " + std::to_string(m.boxSize.height()) + " box, at " +
           vec(m.boxStart) + " in frame 0, moves by " + vec(m.box) + " per frame.";
}

bool saveFrameBmp(const QImage& image, const std::string& path)
{
    return image.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(path), "BMP");
}

bool writeFrameSequence(const std::string& folder, int frames, const std::function<QImage(int)>& frame,
                        const std::function<FlowTruth(int)>& truth)
{
    if (!QDir().mkpath(QString::fromStdString(folder))) return false;
    for (int n = 0; n < frames; ++n) {
        const std::string name = folder + "/I (" + std::to_string(n);
        if (!saveFrameBmp(frame(n), name + ").bmp")) return false;
        if (n + 1 < frames && !writeFlowFile(name + ").flo", truth(n))) return false;
    }
    return true;
}

bool writeDemoSequence(const std::string& folder, int frames, const DemoMotion& motion)
{
    return writeFrameSequence(
        folder, frames, [&](int n) { return demoFrame(n, motion); }, [&](int n) { return demoTruth(n, motion); });
}
