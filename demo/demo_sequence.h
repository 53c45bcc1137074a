// A synthetic CIF sequence with known motion, for the demo and the tests:
// a textured background moving by backgroundMotion per frame and a textured
// box moving by boxMotion per frame over it.
#pragma once

#include <QImage>
#include <QPoint>

#include <string>

struct DemoMotion {
    QPoint background{2, 1}; // pixels per frame, right and down
    QPoint box{-1, -2};
    QPoint boxStart{200, 150}; // top-left corner in frame 0
    QSize boxSize{96, 80};
};

QImage demoFrame(int n, const DemoMotion& motion = DemoMotion());

// A person-readable account of the motion, printed by the generator.
std::string demoMotionText(const DemoMotion& motion = DemoMotion());

// Saves image as a 24-bit uncompressed BMP; false when it cannot be written.
bool saveFrameBmp(const QImage& image, const std::string& path);

// Writes "I (0).bmp" .. "I (frames-1).bmp" into folder (created if needed).
bool writeDemoSequence(const std::string& folder, int frames, const DemoMotion& motion = DemoMotion());
