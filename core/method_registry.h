// Every method the program knows, one row each. The window, the runner, the
// bench, the fuzzer and the tests find methods only here; adding a method is
// its file plus a row.
#pragma once

#include "core/luma_plane.h"
#include "core/sample_grid.h"

#include <QImage>

#include <cstdint>
#include <span>
#include <string>

// Which controls a pass loads its frames into: both (k into Image1, k + 1
// into Image2), or, after the first pass of a run, only frame k + 1 into the
// control that showed frame k - 1.
enum class FrameLoading { pair, alternating };

// How the panel draws a sample that it draws: a line from p to q with the dot
// at q, from q to p with the dot at p, or, for blocks, from the centre of the
// match to the centre of the block with the dot there.
enum class VectorDrawing { fromSampleToMatch, fromMatchToSample, fromMatchCentreToBlockCentre };

// The two frames of a pass: the pictures, and their luma as the method's
// quality is measured on (the 352 x 288 view for the pixel methods, the
// picture's own size, from the source's own luma where it has one, for the
// block methods).
struct PassFrames {
    const QImage& frameT;
    const QImage& frameT1;
    LumaView lumaT;
    LumaView lumaT1;
};

struct MethodRow {
    const char* key;     // the runner's name
    const char* caption; // the menu's text
    // The points visited, for the pixel methods (none for the block methods,
    // which visit every whole block of the frame at its own size); the cell a
    // sample stands for is in the method's own file.
    const SampleGrid* grid;
    // One of the classic macroblock searches (runner: --method classic).
    bool classic;
    // Search frequency, distance per frame and their run averages: the
    // command clears them, the summary shows the averages.
    bool keepsStatistics;
    // center / noncenter: the command clears them, the summary shows them.
    bool keepsCounts;
    FrameLoading loading;
    VectorDrawing drawing;
    // Searches frames k and k + 1 into passField (pass set to k); may raise
    // an Exception saying why the frames cannot be searched.
    void (*pass)(const MethodRow& method, int32_t k, const PassFrames& frames);
};

std::span<const MethodRow> methodRegistry();
const MethodRow* findMethodRow(const std::string& key);

// Makes room in passField for the largest grid, so that no pass allocates.
void reservePassField();
