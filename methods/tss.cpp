// TSS: the three-step pixel search. Nine points at distance 3, then two
// stages over the eight points at distance 1; 25 search points per sample.
// Its frames live in the two column-major TSS planes, and after the first
// pass of a run only the one new frame is loaded per tick. p is a grid
// point of frame T, q the pixel of frame T + 1 it moved to; the cost is the
// packed colour difference at q, and a sample stands for the 5 x 5 square
// centred on p.
#include "methods/methods.h"

#include "methods/sample_cell.h"

#include <cstdlib>

namespace {

// The 3x3 neighbourhood in reading order with the centre last (slot 8).
constexpr int8_t slotDx[9] = {-1, 0, 1, -1, 1, -1, 0, 1, 0};
constexpr int8_t slotDy[9] = {-1, -1, -1, 0, 0, 1, 1, 1, 0};
// Offsets of the slots within the column-major plane at distance 1 and 3:
// constant offsets from one pointer are plain loads, where the compiler
// would vectorise the positions' arithmetic and then take it apart again.
constexpr int slotCells(int slot, int distance) { return distance * (slotDx[slot] * frameHeight + slotDy[slot]); }

// Start from slot 8, replace only on a strictly smaller cost.
int minimumOfSlots(const int32_t (&costs)[9])
{
    int best = 8;
    for (int slot = 0; slot <= 7; ++slot)
        if (costs[slot] < costs[best]) best = slot;
    return best;
}

} // namespace

void tssSearch(const TssPlane& frameT, const TssPlane& frameT1, int x, int y, std::vector<FieldSample>& samples)
{
    const int32_t reference = frameT.at(x, y);
    int32_t costs[9];
    const int32_t* sample = &frameT1.cell[x * frameHeight + y];
    for (int slot = 0; slot <= 8; ++slot) costs[slot] = std::abs(reference - sample[slotCells(slot, 3)]);
    int best = minimumOfSlots(costs);
    int matchX = x + 3 * slotDx[best], matchY = y + 3 * slotDy[best];

    // Slot 8 is not evaluated again: it keeps the zero displacement's cost
    // through both stages, so a stage may move to a position dearer than the
    // current match as long as it is cheaper than standing still.
    for (int stage = 0; stage <= 1; ++stage) {
        const int32_t* match = &frameT1.cell[matchX * frameHeight + matchY];
        for (int slot = 0; slot <= 7; ++slot) costs[slot] = std::abs(reference - match[slotCells(slot, 1)]);
        best = minimumOfSlots(costs);
        matchX += slotDx[best];
        matchY += slotDy[best];
    }

    const bool moved = matchX != x || matchY != y;
    const int32_t matchCost = std::abs(reference - frameT1.at(matchX, matchY));
    samples.push_back({x, y, matchX, matchY, moved, 9 + 8 + 8, matchCost, pixelSearchCell(x, y)});
}

void tssPass(WorkStore& w, const PassInput& in)
{
    // Frame k + 1 goes into the plane that held frame k - 1: plane A at odd
    // k, plane B at even k; so frame T is in plane A at even k.
    TssPlanes& p = w.planes.tss();
    if (in.k == 0) {
        // Two sweeps instead of one interleaved: the planes are independent.
        fillTssPlane(*p.a, in.frameT);
        fillTssPlane(*p.b, in.frameT1);
    } else {
        fillTssPlane(in.k % 2 == 1 ? *p.a : *p.b, in.frameT1);
    }
    const bool tInA = in.k % 2 == 0;
    const TssPlane& frameT = tInA ? *p.a : *p.b;
    const TssPlane& frameT1 = tInA ? *p.b : *p.a;
    beginPixelSearchPass(w, in);
    searchPixelGrid(w, tssGrid, [&](int x, int y, std::vector<FieldSample>& samples) {
        tssSearch(frameT, frameT1, x, y, samples);
    });
}
