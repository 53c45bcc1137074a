#include "report/report_pictures.h"

#include "core/exceptions.h"

#include <algorithm>

#include <filesystem>

LumaPlane copyOfLuma(const LumaView& luma)
{
    LumaPlane copy;
    copy.resize(luma.width, luma.height);
    for (int y = 0; y < luma.height; ++y) std::copy_n(luma.row(y), luma.width, &copy.at(0, y));
    return copy;
}

ReportPictures writePassPictures(const std::string& dir, const std::string& methodKey, const ViewInput& input, int k)
{
    ReportPictures names;
    for (const ViewRow& view : viewTable()) {
        if (!view.inReport) continue;
        const std::string name = pictureFileName(view, methodKey);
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
