// TSS: the three-step pixel search. Nine points at distance 3, then two
// stages over the eight points at distance 1; 25 search points per sample.
// Its frames live in the two column-major TSS planes, and after the first
// pass of a run only the one new frame is loaded per tick.
#include "methods/methods.h"

#include "app/Unit1.h"
#include "frames/frame_source.h"
#include "panel/vector_panel.h"
#include "store/run_state.h"

#include <cstdlib>

namespace {

// The 3x3 neighbourhood in reading order with the centre last (slot 8).
constexpr int8_t slotDx[9] = {-1, 0, 1, -1, 1, -1, 0, 1, 0};
constexpr int8_t slotDy[9] = {-1, -1, -1, 0, 0, 1, 1, 1, 0};

// Row by row (a row read at once, then spread into the column-major plane):
// the same values as readPixel at every (sampleX, sampleY).
void fillTssPlane(TssPlane& plane, TImage* image)
{
    static int32_t row[frameWidth];
    TRunState& s = RunState;
    for (s.sampleY = 0; s.sampleY <= frameHeight - 1; ++s.sampleY) {
        readPixelRow(image, s.sampleY, row);
        for (s.sampleX = 0; s.sampleX <= frameWidth - 1; ++s.sampleX) plane.at(s.sampleX, s.sampleY) = row[s.sampleX];
    }
}

// Start from slot 8, replace only on a strictly smaller cost.
void minimumOfSlots()
{
    TRunState& s = RunState;
    s.bestSlot = 8;
    for (s.scanIndex = 0; s.scanIndex <= 7; ++s.scanIndex)
        if (s.costs[s.scanIndex] < s.costs[s.bestSlot]) s.bestSlot = s.scanIndex;
}

} // namespace

void tssSearchSample(int32_t mode)
{
    TRunState& s = RunState;
    const TssPlane& frameT = (mode == 3 || mode == 0) ? tssPlaneA : tssPlaneB;
    const TssPlane& frameT1 = (mode == 3 || mode == 0) ? tssPlaneB : tssPlaneA;
    const int x = s.sampleX, y = s.sampleY;
    s.sampleCount = float((long double)s.sampleCount + 1.0L);
    s.matchPos[0] = x;
    s.matchPos[1] = y;
    const QPoint start = panelPoint(x, y);
    Form1->Canvas()->MoveTo(start.x(), start.y());

    const int32_t reference = frameT.at(x, y);
    for (int slot = 0; slot <= 8; ++slot)
        s.costs[slot] = std::abs(reference - frameT1.at(x + 3 * slotDx[slot], y + 3 * slotDy[slot]));
    s.searchPointCount += 9;
    minimumOfSlots();
    s.matchPos[0] = x + 3 * slotDx[s.bestSlot];
    s.matchPos[1] = y + 3 * slotDy[s.bestSlot];

    // Slot 8 is not evaluated again: it keeps the zero displacement's cost
    // through both stages, so a stage may move to a position dearer than the
    // current match as long as it is cheaper than standing still.
    for (s.stage = 0; s.stage <= 1; ++s.stage) {
        s.searchPointCount += 8;
        for (int slot = 0; slot <= 7; ++slot)
            s.costs[slot] = std::abs(reference - frameT1.at(s.matchPos[0] + slotDx[slot], s.matchPos[1] + slotDy[slot]));
        minimumOfSlots();
        s.matchPos[0] += slotDx[s.bestSlot];
        s.matchPos[1] += slotDy[s.bestSlot];
    }

    finishPixelSearchSample();
}

void tssSearchFrame(int32_t mode)
{
    TRunState& s = RunState;
    s.searchPointCount = 0;
    s.sampleCount = 0.0f;
    s.frameDistance = 0.0f;
    clearVectorPanel();
    for (s.sampleY = 5; s.sampleY < 283; s.sampleY += 5)
        for (s.sampleX = 5; s.sampleX < 347; s.sampleX += 5) tssSearchSample(mode);
    showFrameStatistics();
}

void tssFramePass()
{
    TRunState& s = RunState;
    const int32_t k = s.frameIndex;
    if (k == 0) {
        s.tssLoadMode = 3;
        loadFramePair(k);
        // Two sweeps instead of one interleaved: the planes are independent.
        fillTssPlane(tssPlaneA, Form1->Image1);
        fillTssPlane(tssPlaneB, Form1->Image2);
        captionFramePair(k);
    } else {
        s.tssLoadMode = k % 2;
        if (s.tssLoadMode == 1) {
            loadFrame(Form1->Image1, k + 1);
            fillTssPlane(tssPlaneA, Form1->Image1);
            Form1->Label5->SetCaption(frameCaption(k + 1));
        } else {
            loadFrame(Form1->Image2, k + 1);
            fillTssPlane(tssPlaneB, Form1->Image2);
            Form1->Label6->SetCaption(frameCaption(k + 1));
        }
    }
    tssSearchFrame(s.tssLoadMode);
    s.frameIndex = k + 1;
}
