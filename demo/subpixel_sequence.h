// A synthetic CIF sequence whose motion is a fraction of a pixel: a smooth
// texture (a sum of low-frequency sines, so a shifted copy is exact when
// sampled) with the background moving by (1.5, 0.75) and a box by
// (-0.25, -1.25) per frame, and its exact known motion.
#pragma once

#include "core/flow_truth.h"

#include <QImage>

#include <string>

struct SubpixelMotion {
    double backgroundX = 1.5, backgroundY = 0.75; // pixels per frame, right and down
    double boxX = -0.25, boxY = -1.25;
    double boxLeft = 176, boxTop = 144; // top-left corner in frame 0
    int boxWidth = 96, boxHeight = 80;
};

QImage subpixelFrame(int n, const SubpixelMotion& motion = SubpixelMotion());

// The motion of every pixel of frame n to frame n + 1: the box's on the
// pixels whose centre lies in the box in frame n, the background's elsewhere.
FlowTruth subpixelTruth(int n, const SubpixelMotion& motion = SubpixelMotion());

std::string subpixelMotionText(const SubpixelMotion& motion = SubpixelMotion());

// "I (0).bmp" .. "I (frames-1).bmp" and "I (0).flo" .. "I (frames-2).flo" into folder.
bool writeSubpixelSequence(const std::string& folder, int frames, const SubpixelMotion& motion = SubpixelMotion());
