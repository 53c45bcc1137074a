// A synthetic CIF sequence with known motion, for the demo and the tests:
// a textured background moving by backgroundMotion per frame and a textured
// box moving by boxMotion per frame over it.
#pragma once

#include "core/flow_truth.h"

#include <QImage>
#include <QPoint>

#include <functional>
#include <string>

struct DemoMotion {
    QPoint background{2, 1}; // pixels per frame, right and down
    QPoint box{-1, -2};
    QPoint boxStart{200, 150}; // top-left corner in frame 0
    QSize boxSize{96, 80};
};

QImage demoFrame(int n, const DemoMotion& motion = DemoMotion());

// The exact motion of every pixel of frame n to frame n + 1: the box's
// motion on the box as it lies in frame n, the background's elsewhere.
FlowTruth demoTruth(int n, const DemoMotion& motion = DemoMotion());

// A person-readable account of the motion, printed by the generator.
std::string demoMotionText(const DemoMotion& motion = DemoMotion());

// Saves image as a 24-bit uncompressed BMP; false when it cannot be written.
bool saveFrameBmp(const QImage& image, const std::string& path);

// Writes "I (0).bmp" .. "I (frames-1).bmp" into folder (created if needed),
// and the known motion of each pair, "I (0).flo" .. "I (frames-2).flo";
// false when one cannot be written.
bool writeFrameSequence(const std::string& folder, int frames, const std::function<QImage(int)>& frame,
                        const std::function<FlowTruth(int)>& truth);
// That, for this sequence.
bool writeDemoSequence(const std::string& folder, int frames, const DemoMotion& motion = DemoMotion());
