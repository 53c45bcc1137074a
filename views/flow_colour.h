// The standard optical-flow colour coding (the Middlebury colour wheel of
// Baker, Scharstein et al.): hue by direction, saturation by length, white for
// no motion.
//
// The wheel has 55 hues in six runs (red-yellow 15, yellow-green 6,
// green-cyan 4, cyan-blue 11, blue-magenta 13, magenta-red 6); entry i of a
// run of n rises (or falls) by 255 * i / n in integers. For a motion (u, v)
// in image axes (y down) the wheel position is (atan2(-v, -u) / pi + 1) / 2 *
// 54, linearly blended between its two neighbouring entries; with r = length /
// maxLength each channel c becomes 255 - r * (255 - c) for r <= 1, and c * 0.75
// beyond (out of range). So right is red, down yellow, left cyan, up blue.
// Channels are rounded to nearest (the original code truncates floats, which
// can drop a table entry by one).
#pragma once

#include "core/flow_truth.h"
#include "core/vector_field.h"

#include <QImage>
#include <QRgb>

QRgb flowColour(double u, double v, double maxLength);

// Each sample's cell in the colour of its motion T -> T + 1, normalised to
// scale (the run's view scale; 0: the field's own robustViewScale), longer
// motion saturated to the full colour of its direction; pixels no cell covers
// in the form colour; a legend wheel in the bottom-right corner.
// Format_RGB32, width x height, frame pixel (x, y) at (x, y).
QImage flowColourView(const VectorField& field, int width, int height, double scale = 0);

// The known motion of every pixel of T in its colour, normalised to scale
// and saturated as flowColourView does; pixels without truth (and all of
// them without a truth) in the form colour; the legend wheel.
QImage truthColourView(const FlowTruth* truth, int width, int height, double scale);

// The longest known motion of a truth, px (0 for none).
double longestTruthMotion(const FlowTruth& truth);

// The longest motion of the field in pixels (0 for an empty field).
double longestMotion(const VectorField& field);
