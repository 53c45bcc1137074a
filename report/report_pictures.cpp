#include "report/report_pictures.h"

#include "core/exceptions.h"
#include "views/flow_colour.h"
#include "views/prediction_error_view.h"
#include "views/vectors_on_frame_view.h"

#include <algorithm>

#include <filesystem>

ReportPictures firstPassPictureNames(const std::string& methodKey)
{
    return {"vectors-" + methodKey + ".png", "prediction-error-" + methodKey + ".png",
            "flow-colours-" + methodKey + ".png", ""};
}

LumaPlane copyOfLuma(const LumaView& luma)
{
    LumaPlane copy;
    copy.resize(luma.width, luma.height);
    for (int y = 0; y < luma.height; ++y) std::copy_n(luma.row(y), luma.width, &copy.at(0, y));
    return copy;
}

ReportPictures writePassPictures(const std::string& dir, const std::string& methodKey, const QImage& vectorPanel,
                                 const VectorField& field, const LumaView& lumaT, const LumaView& lumaT1, int width,
                                 int height, int k, double scale)
{
    ReportPictures names = firstPassPictureNames(methodKey);
    writePicture(dir, names.vectorPanel, vectorPanel);
    writePicture(dir, names.predictionError, predictionErrorView(field, lumaT, lumaT1, width, height));
    writePicture(dir, names.flowColours, flowColourView(field, width, height, scale));
    names.vectorsOnFrame = "vectors-on-frame-" + methodKey + ".png";
    writePicture(dir, names.vectorsOnFrame, vectorsOnFrameView(field, lumaT, width, height, scale));
    names.pass = k;
    names.scale = scale;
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

ReportPictures writeFirstPassPictures(const std::string& dir, const std::string& methodKey, const QImage& vectorPanel,
                                      const VectorField& field, const LumaView& lumaT, const LumaView& lumaT1,
                                      int width, int height, const std::string& fileSuffix)
{
    const ReportPictures names = firstPassPictureNames(methodKey);
    writePicture(dir, names.vectorPanel + fileSuffix, vectorPanel);
    writePicture(dir, names.predictionError + fileSuffix, predictionErrorView(field, lumaT, lumaT1, width, height));
    writePicture(dir, names.flowColours + fileSuffix, flowColourView(field, width, height));
    return names;
}
