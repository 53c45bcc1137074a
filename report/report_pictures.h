// A pass's pictures beside a report, as PNG files.
#pragma once

#include "core/luma_plane.h"
#include "core/vector_field.h"
#include "report/report_writer.h"

#include <QImage>

#include <string>

// The names the report uses for a method's pictures.
ReportPictures firstPassPictureNames(const std::string& methodKey);

// Writes image as dir/fileName (PNG); raises EFOpenError naming the file when
// it cannot be written.
void writePicture(const std::string& dir, const std::string& fileName, const QImage& image);

// A copy of a pass's luma, to draw from after the run moved on.
LumaPlane copyOfLuma(const LumaView& luma);

// Writes a method's four pictures of pass k: the vector panel as the window
// draws it, and the prediction error, flow colours and vectors on frame of
// field on frames T and T + 1, width x height, the last two at scale (px; the
// same for every method of a report so that their pictures compare).
ReportPictures writePassPictures(const std::string& dir, const std::string& methodKey, const QImage& vectorPanel,
                                 const VectorField& field, const LumaView& lumaT, const LumaView& lumaT1, int width,
                                 int height, int k, double scale);

// Writes a method's three pictures of a pass under firstPassPictureNames
// (each file name + fileSuffix, for a writer that renames them later): the
// vector panel as the window draws it, and the prediction error and flow
// colours of field on frames T and T + 1, width x height. Returns the names
// for ReportMethod::firstPass.
ReportPictures writeFirstPassPictures(const std::string& dir, const std::string& methodKey, const QImage& vectorPanel,
                                      const VectorField& field, const LumaView& lumaT, const LumaView& lumaT1,
                                      int width, int height, const std::string& fileSuffix = {});
