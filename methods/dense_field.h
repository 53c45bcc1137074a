// The field of a dense flow method: one sample per pixel of frame T, in row
// order, p the pixel and q = p + (u, v) in frame T + 1, its cell the pixel
// itself. q keeps its whole pixels in mx, my (p plus the nearest whole
// number of the motion, halves up) and the rest in subX, subY (float, so a
// float flow is kept exactly). No search points, no cost. The panel draws
// the samples of a grid of step denseDrawStep (from (4, 4)), so that its
// vectors stay apart as the pixel methods' do; every sample is measured.
#pragma once

#include "core/vector_field.h"
#include "methods/method_pass.h"

#include <cstdint>

constexpr int denseDrawStep = 8;

// Starts the field of the pass over (k, k + 1) on frames of the size of in.lumaT.
void beginDenseField(VectorField& field, const PassInput& in);
// Appends the sample of pixel (x, y) moved by (u, v).
void addDenseSample(VectorField& field, int32_t x, int32_t y, double u, double v);
// Appends a sample at (x, y) moved by (u, v) standing for cell (a tracked
// point's window, drawn whatever the grid).
void addSample(VectorField& field, int32_t x, int32_t y, double u, double v, CellRect cell);
