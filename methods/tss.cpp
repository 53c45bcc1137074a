// TSS: the three-step pixel search. Nine points at distance 3, then two
// stages over the eight points at distance 1; 25 search points per sample.
// Its frames live in the two column-major TSS planes, and after the first
// pass of a run only the one new frame is loaded per tick. p is a grid
// point of frame T, q the pixel of frame T + 1 it moved to; the cost is the
// packed colour difference at q, and a sample stands for the 5 x 5 square
// centred on p.
#include "methods/methods.h"

#include "methods/sample_record.h"

#include <cstdlib>

namespace {

// The 3x3 neighbourhood in reading order with the centre last (slot 8).
constexpr int8_t slotDx[9] = {-1, 0, 1, -1, 1, -1, 0, 1, 0};
constexpr int8_t slotDy[9] = {-1, -1, -1, 0, 0, 1, 1, 1, 0};

// Start from slot 8, replace only on a strictly smaller cost.
void minimumOfSlots(TRunState& s)
{
    s.bestSlot = 8;
    for (s.scanIndex = 0; s.scanIndex <= 7; ++s.scanIndex)
        if (s.costs[s.scanIndex] < s.costs[s.bestSlot]) s.bestSlot = s.scanIndex;
}

} // namespace

void tssSearchSample(WorkStore& w, int32_t mode)
{
    TRunState& s = w.state;
    const TssPlane& frameT = (mode == 3 || mode == 0) ? *w.planes.tssA : *w.planes.tssB;
    const TssPlane& frameT1 = (mode == 3 || mode == 0) ? *w.planes.tssB : *w.planes.tssA;
    const int x = s.sampleX, y = s.sampleY;
    s.sampleCount = float((long double)s.sampleCount + 1.0L);
    s.matchPos[0] = x;
    s.matchPos[1] = y;

    const int32_t reference = frameT.at(x, y);
    for (int slot = 0; slot <= 8; ++slot)
        s.costs[slot] = std::abs(reference - frameT1.at(x + 3 * slotDx[slot], y + 3 * slotDy[slot]));
    s.searchPointCount += 9;
    minimumOfSlots(s);
    s.matchPos[0] = x + 3 * slotDx[s.bestSlot];
    s.matchPos[1] = y + 3 * slotDy[s.bestSlot];

    // Slot 8 is not evaluated again: it keeps the zero displacement's cost
    // through both stages, so a stage may move to a position dearer than the
    // current match as long as it is cheaper than standing still.
    for (s.stage = 0; s.stage <= 1; ++s.stage) {
        s.searchPointCount += 8;
        for (int slot = 0; slot <= 7; ++slot)
            s.costs[slot] = std::abs(reference - frameT1.at(s.matchPos[0] + slotDx[slot], s.matchPos[1] + slotDy[slot]));
        minimumOfSlots(s);
        s.matchPos[0] += slotDx[s.bestSlot];
        s.matchPos[1] += slotDy[s.bestSlot];
    }

    const bool moved = s.matchPos[0] != x || s.matchPos[1] != y;
    recordSample(w, moved, 25, std::abs(reference - frameT1.at(s.matchPos[0], s.matchPos[1])), pixelSearchCell(x, y));
}

void tssPass(WorkStore& w, const PassInput& in)
{
    // Frame k + 1 goes into the plane that held frame k - 1: plane A at odd
    // k, plane B at even k; the mode says which plane holds frame T.
    TRunState& s = w.state;
    if (in.k == 0) {
        s.tssLoadMode = 3;
        // Two sweeps instead of one interleaved: the planes are independent.
        fillTssPlane(s, *w.planes.tssA, in.frameT);
        fillTssPlane(s, *w.planes.tssB, in.frameT1);
    } else {
        s.tssLoadMode = in.k % 2;
        fillTssPlane(s, s.tssLoadMode == 1 ? *w.planes.tssA : *w.planes.tssB, in.frameT1);
    }
    beginPixelSearchPass(w, in.k);
    visitGrid(s, tssGrid, [&] { tssSearchSample(w, s.tssLoadMode); });
}
