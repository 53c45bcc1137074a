// A pass's pictures beside a report, as PNG files.
#pragma once

#include "core/luma_plane.h"
#include "report/report_writer.h"
#include "views/view_table.h"

#include <QImage>

#include <string>

// Writes image as dir/fileName (PNG); raises EFOpenError naming the file when
// it cannot be written.
void writePicture(const std::string& dir, const std::string& fileName, const QImage& image);

// A copy of a pass's luma, to draw from after the run moved on.
LumaPlane copyOfLuma(const LumaView& luma);

// The width the page shows a picture at, px: five fit a row at 1280 px.
inline constexpr int reportPictureWidth = 208;

// Writes a method's picture of pass k for every view the report shows of a
// method (views/view_table.h; those that need the truth only with one), each
// under pictureFileName, drawn from input (its scale the same for every
// method of a report so that their pictures compare). Where the method
// searched a smaller region than the picture (the pixel methods' top-left
// 352 x 288 of a larger frame), a dashed blue line outlines it. Returns the
// names for ReportMethod::firstPass.
ReportPictures writePassPictures(const std::string& dir, const std::string& methodKey, const ViewInput& input, int k);

// The pictures of the truth alone (views drawn from it) as KEY.png, or
// KEY-suffix.png with a suffix; none without input.truth.
ReportPictures writeTruthPictures(const std::string& dir, const std::string& suffix, const ViewInput& input, int k);
