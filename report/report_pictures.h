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

// Writes a method's picture of pass k for every view the report shows
// (views/view_table.h), each under pictureFileName, drawn from input (its
// scale the same for every method of a report so that their pictures
// compare). Returns the names for ReportMethod::firstPass.
ReportPictures writePassPictures(const std::string& dir, const std::string& methodKey, const ViewInput& input, int k);
