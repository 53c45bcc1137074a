#include "report/report_pictures.h"

#include "core/exceptions.h"

#include <QPainter>

#include <algorithm>

#include <filesystem>

LumaPlane copyOfLuma(const LumaView& luma)
{
    LumaPlane copy;
    copy.resize(luma.width, luma.height);
    for (int y = 0; y < luma.height; ++y) std::copy_n(luma.row(y), luma.width, &copy.at(0, y));
    return copy;
}

namespace {

// The region the method searched, when smaller than the picture.
void outlineSearchedRegion(QImage& image, const ViewInput& in)
{
    const VectorField& f = in.field;
    if (f.inputWidth <= f.frameWidth && f.inputHeight <= f.frameHeight) return;
    const double unit = in.display > 0 ? 1 / in.display : 1;
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0x20, 0x60, 0xE0), 2 * unit, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(unit, unit, std::min<double>(f.frameWidth, image.width()) - 2 * unit,
                            std::min<double>(f.frameHeight, image.height()) - 2 * unit));
}

} // namespace

ReportPictures writePassPictures(const std::string& dir, const std::string& methodKey, const ViewInput& input, int k)
{
    ReportPictures names;
    for (const ViewRow& view : viewTable()) {
        if (!view.inReport || view.ofTruth || (view.needsTruth && !input.truth)) continue;
        const std::string name = pictureFileName(view, methodKey);
        QImage picture = view.draw(input);
        outlineSearchedRegion(picture, input);
        writePicture(dir, name, picture);
        names.files[view.key] = name;
    }
    names.pass = k;
    names.scale = input.scale;
    return names;
}

ReportPictures writeTruthPictures(const std::string& dir, const std::string& suffix, const ViewInput& input, int k)
{
    ReportPictures names;
    if (!input.truth) return names;
    for (const ViewRow& view : viewTable()) {
        if (!view.inReport || !view.ofTruth) continue;
        const std::string name = suffix.empty() ? std::string(view.key) + ".png" : pictureFileName(view, suffix);
        writePicture(dir, name, view.draw(input));
        names.files[view.key] = name;
    }
    names.pass = k;
    names.scale = input.scale;
    return names;
}

void writePicture(const std::string& dir, const std::string& fileName, const QImage& image)
{
    const std::filesystem::path path = std::filesystem::path(dir) / fileName;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    // 96 dpi in the file whatever the platform says, so that the same
    // picture always gives the same bytes.
    QImage out = image;
    out.setDotsPerMeterX(3780);
    out.setDotsPerMeterY(3780);
    if (out.isNull() || !out.save(QString::fromStdString(path.string()), "PNG"))
        throw EFOpenError("Cannot write file \"" + path.string() + "\".");
}
