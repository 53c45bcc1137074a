#include "core/kitti_flow.h"

#include "core/exceptions.h"
#include "core/png_check.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

namespace {

constexpr float unknownFlow = 1e10f;

[[noreturn]] void refuse(const std::string& name, const std::string& why)
{
    throw EInvalidGraphic("Flow PNG is not valid: \"" + name + "\" (" + why + ").");
}

} // namespace

FlowTruth decodeKittiFlow(const QByteArray& bytes, const std::string& name, int width, int height, FlowTruth spare)
{
    if (!isPng(bytes)) refuse(name, "not a PNG");
    if (const std::string problem = pngProblem(bytes); !problem.empty()) refuse(name, problem);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid()) refuse(name, "damaged");
    if (size.width() != width || size.height() != height)
        refuse(name, "it is " + std::to_string(size.width()) + " x " + std::to_string(size.height()) + ", the frames " +
                         std::to_string(width) + " x " + std::to_string(height));
    const QImage::Format format = reader.imageFormat();
    if (format != QImage::Format_RGBX64 && format != QImage::Format_RGBA64)
        refuse(name, "not a 16-bit RGB PNG");
    QImage image;
    if (!reader.read(&image) || image.isNull()) refuse(name, "cut short or damaged");
    if (image.format() != QImage::Format_RGBX64) image = image.convertToFormat(QImage::Format_RGBX64);
    FlowTruth t = std::move(spare);
    t.width = width;
    t.height = height;
    t.uv.resize(2 * size_t(width) * size_t(height));
    t.fine.clear();
    float* out = t.uv.data();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgba64*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x, out += 2) {
            const QRgba64 p = row[x];
            const bool valid = p.blue() != 0;
            out[0] = valid ? float((double(p.red()) - 32768.0) / 64.0) : unknownFlow;
            out[1] = valid ? float((double(p.green()) - 32768.0) / 64.0) : unknownFlow;
        }
    }
    return t;
}

FlowTruth readKittiFlow(const std::string& path, int width, int height, FlowTruth spare)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError("Cannot open file \"" + path + "\". " + file.errorString().toStdString() + ".");
    return decodeKittiFlow(file.readAll(), path, width, height, std::move(spare));
}

std::vector<uint8_t> kittiOcclusion(const FlowTruth& all, const std::string& nonOccludedPath)
{
    const FlowTruth noc = readKittiFlow(nonOccludedPath, all.width, all.height);
    std::vector<uint8_t> occluded(size_t(all.width) * size_t(all.height));
    for (int y = 0; y < all.height; ++y)
        for (int x = 0; x < all.width; ++x) {
            double u, v;
            occluded[size_t(y) * size_t(all.width) + size_t(x)] = all.at(x, y, u, v) && !noc.at(x, y, u, v);
        }
    return occluded;
}
