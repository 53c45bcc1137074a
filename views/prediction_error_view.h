// Where the vectors fail: for every cell, the absolute luma difference between
// the cell (in the frame p lies in) and its twin displaced by q - p (in the
// other frame), times 4 and clipped at 255, in grey.
//
// Forward fields: the cell at p in T against the cell + (q - p) in T + 1.
// Backward fields: the cell at p in T + 1 against the cell + (q - p) in T.
// Each difference is drawn where the cell pixel is (in the frame p lies in).
// A dense flow's field (continuous vectors): each cell pixel x of T against
// T + 1 at x + (q - p) by bilinear interpolation, as the quality measures
// predict it (core/bilinear_sample.h), the difference times 4 rounded to the
// nearest grey level.
// Pixels whose twin falls outside its frame, and pixels no cell covers, keep
// the form colour; a later cell paints over an earlier one where they overlap.
#pragma once

#include "core/luma_plane.h"
#include "core/vector_field.h"

#include <QImage>

inline constexpr int predictionErrorGain = 4;

QImage predictionErrorView(const VectorField& field, const LumaView& lumaT, const LumaView& lumaT1, int width,
                           int height);
