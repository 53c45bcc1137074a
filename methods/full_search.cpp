// Full Search by block sums: all 49 displacements within +-3, comparing the
// sum of the 7x7 block of frame T at the sample with the sums of the displaced
// 7x7 blocks of frame T+1. The first candidate of least distance wins, and
// only when that distance is below 65000.
#include "methods/methods.h"

#include "app/Unit1.h"
#include "frames/frame_source.h"
#include "panel/pass_observer.h"
#include "panel/vector_panel.h"
#include "store/run_state.h"

#include <cstdlib>

namespace {
constexpr int32_t acceptBelow = 65000;
}

void fullSearchSample()
{
    TRunState& s = RunState;
    const int x = s.sampleX, y = s.sampleY;
    s.matchPos[0] = x;
    s.matchPos[1] = y;
    s.bestDifference = acceptBelow;
    s.referenceSum = 0;
    s.candidateIndex = 0;

    // The reference block is summed one entry per candidate, so it is complete
    // only after the last candidate; hence the selection is a second loop.
    // The sums run in locals over plain pointers (the compiler cannot keep
    // RunState fields in registers next to plane stores); the fields end
    // with the values the loops over them would leave.
    const int32_t* next = s.fullNextPlane->cell;
    const int32_t* current = s.fullCurrentPlane->cell;
    int32_t* sums = s.candidateSums;
    int32_t reference = 0, sum = 0;
    int index = 0;
    for (int cy = y - 3; cy <= y + 3; ++cy)
        for (int cx = x - 3; cx <= x + 3; ++cx) {
            const int32_t* block = next + cy * frameWidth + cx;
            sum = 0;
            for (int row = 0; row <= 6; ++row, block += frameWidth)
                for (int col = 0; col <= 6; ++col) sum += block[col];
            sums[index++] = sum;
            reference += current[(cy + 3) * frameWidth + cx + 3];
        }
    s.candidateSum = sum;
    s.referenceSum = reference;
    s.candidateIndex = index;
    s.candidateX = x + 4;
    s.candidateY = y + 4;
    s.windowRow = s.windowCol = 7;

    s.candidateIndex = 0;
    for (int cy = y - 3; cy <= y + 3; ++cy)
        for (int cx = x - 3; cx <= x + 3; ++cx) {
            const int32_t d = std::abs(s.candidateSums[s.candidateIndex] - s.referenceSum);
            if (d < s.bestDifference) {
                s.bestDifference = d;
                s.matchPos[0] = cx;
                s.matchPos[1] = cy;
            }
            ++s.candidateIndex;
        }

    // The vector runs from the match to the sample, the dot on the sample.
    const QPoint from = panelPoint(s.matchPos[0], s.matchPos[1]);
    Form1->Canvas()->MoveTo(from.x(), from.y());
    const bool moved = s.matchPos[0] != x || s.matchPos[1] != y;
    if (moved) drawVector(x, y);
    classifyVector();
    reportSample(moved);
}

void fullSearchFramePass()
{
    TRunState& s = RunState;
    const int32_t k = s.frameIndex;
    loadFramePair(k);
    fillColourPlanes(s.fullCurrentPlane, s.fullNextPlane);
    captionFramePair(k);
    clearVectorPanel();
    for (s.sampleY = 5; s.sampleY <= 272; s.sampleY += 7)
        for (s.sampleX = 5; s.sampleX <= 336; s.sampleX += 7) fullSearchSample();
    s.frameIndex = k + 1;
}
