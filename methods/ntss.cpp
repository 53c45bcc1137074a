// NTSS: the new three-step pixel search. A 17-point first step (centre,
// distance 1, distance 3) then either stops, takes one halfway-stop stage
// around an inner winner, or two refinement stages around an outer winner.
// p is a grid point of frame T, q the pixel of frame T + 1 whose packed
// colour matched p's; the cost is |colour(p) - colour(q)| on the packed
// integers, and a sample stands for the 5 x 5 square centred on p.
#include "methods/methods.h"

#include "methods/sample_record.h"

#include <cstdlib>

namespace {

struct Offset {
    int8_t dx, dy;
};

// First step: slots 0-7 the distance-3 ring, 8 the sample, 9-16 distance 1,
// each ring in reading order.
constexpr Offset firstStep[17] = {{-3, -3}, {0, -3}, {3, -3}, {-3, 0}, {3, 0}, {-3, 3}, {0, 3}, {3, 3}, {0, 0},
                                  {-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

// Refinement stage: slots 0-7 around matchPos in reading order, 8 matchPos.
constexpr Offset refinement[9] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}, {0, 0}};

// Halfway-stop stage, one row per inner-ring winner (slot 9 to 16): for slots
// 9 to 16 the offset from matchPos and whether the position is new (evaluated
// and counted) or kept (it still holds its first-step cost, the cost of that
// very position). The winner's own slot is the centre.
struct HalfwaySlot {
    Offset offset;
    bool isNew;
};
struct HalfwayCase {
    int8_t count;
    HalfwaySlot slot[8];
};
constexpr bool N = true, K = false;
constexpr HalfwayCase halfway[8] = {
    {5, {{{0, 0}, K}, {{1, 0}, K}, {{-1, -1}, N}, {{0, 1}, K}, {{0, -1}, N}, {{1, -1}, N}, {{-1, 0}, N}, {{-1, 1}, N}}},
    {3, {{{-1, 0}, K}, {{0, 0}, K}, {{1, 0}, K}, {{-1, 1}, K}, {{1, 1}, K}, {{-1, -1}, N}, {{0, -1}, N}, {{1, -1}, N}}},
    {5, {{{-1, -1}, N}, {{-1, 0}, K}, {{0, 0}, K}, {{0, -1}, N}, {{0, 1}, K}, {{1, -1}, N}, {{1, 0}, N}, {{1, 1}, N}}},
    {3, {{{0, -1}, K}, {{1, -1}, K}, {{-1, -1}, N}, {{0, 0}, K}, {{-1, 0}, N}, {{0, 1}, K}, {{1, 1}, K}, {{-1, 1}, N}}},
    {3, {{{1, -1}, N}, {{-1, -1}, K}, {{0, -1}, K}, {{1, 0}, N}, {{0, 0}, K}, {{1, 1}, N}, {{-1, 1}, K}, {{0, 1}, K}}},
    {5, {{{-1, -1}, N}, {{-1, 0}, N}, {{-1, 1}, N}, {{0, -1}, K}, {{0, 1}, N}, {{0, 0}, K}, {{1, 0}, K}, {{1, 1}, N}}},
    {3, {{{-1, 1}, N}, {{0, 1}, N}, {{1, 1}, N}, {{-1, -1}, K}, {{1, -1}, K}, {{-1, 0}, K}, {{0, 0}, K}, {{1, 0}, K}}},
    {5, {{{1, -1}, N}, {{1, 0}, N}, {{-1, 1}, N}, {{0, 1}, N}, {{0, -1}, K}, {{1, 1}, N}, {{-1, 0}, K}, {{0, 0}, K}}},
};

// |R - C(x, y)| on the packed colours, as one signed integer.
inline int32_t cost(const Plane& next, int32_t reference, int x, int y) { return std::abs(reference - next.at(x, y)); }

void refinementStage(TRunState& s, const Plane& next, int32_t reference)
{
    s.searchPointCount += 8;
    for (int slot = 0; slot <= 8; ++slot)
        s.costs[slot] = cost(next, reference, s.matchPos[0] + refinement[slot].dx, s.matchPos[1] + refinement[slot].dy);
    s.bestSlot = 8;
    for (s.scanIndex = 0; s.scanIndex <= 7; ++s.scanIndex)
        if (s.costs[s.scanIndex] < s.costs[s.bestSlot]) s.bestSlot = s.scanIndex;
    s.matchPos[0] += refinement[s.bestSlot].dx;
    s.matchPos[1] += refinement[s.bestSlot].dy;
    ++s.stage;
}

void halfwayStopStage(TRunState& s, const Plane& next, int32_t reference)
{
    const HalfwayCase& c = halfway[s.bestSlot - 9];
    s.searchPointCount += c.count;
    for (int slot = 9; slot <= 16; ++slot) {
        const HalfwaySlot& h = c.slot[slot - 9];
        if (h.isNew) s.costs[slot] = cost(next, reference, s.matchPos[0] + h.offset.dx, s.matchPos[1] + h.offset.dy);
    }
    for (s.scanIndex = 9; s.scanIndex <= 16; ++s.scanIndex)
        if (s.costs[s.scanIndex] < s.costs[s.bestSlot]) s.bestSlot = s.scanIndex;
    s.matchPos[0] += c.slot[s.bestSlot - 9].offset.dx;
    s.matchPos[1] += c.slot[s.bestSlot - 9].offset.dy;
    s.stage = 3;
}

} // namespace

void ntssSearchSample(WorkStore& w)
{
    TRunState& s = w.state;
    const Plane& next = *w.planes.next;
    const int x = s.sampleX, y = s.sampleY;
    s.sampleCount = float((long double)s.sampleCount + 1.0L);
    s.matchPos[0] = x;
    s.matchPos[1] = y;
    s.stage = 0;
    const int32_t pointsBefore = s.searchPointCount;

    const int32_t reference = w.planes.current->at(x, y);
    for (int slot = 0; slot <= 16; ++slot) s.costs[slot] = cost(next, reference, x + firstStep[slot].dx, y + firstStep[slot].dy);
    s.searchPointCount += 17;

    s.bestSlot = 8;
    for (s.scanIndex = 16; s.scanIndex >= 0; --s.scanIndex)
        if (s.costs[s.scanIndex] < s.costs[s.bestSlot]) s.bestSlot = s.scanIndex;

    if (s.bestSlot != 8) {
        // Among the slots of least cost, the edge slots of the inner ring are
        // preferred, the last of 10, 12, 13, 15 that shares it.
        for (int slot : {10, 12, 13, 15})
            if (s.costs[slot] == s.costs[s.bestSlot]) s.bestSlot = slot;
        s.matchPos[0] = x + firstStep[s.bestSlot].dx;
        s.matchPos[1] = y + firstStep[s.bestSlot].dy;
        if (s.bestSlot >= 9) s.stage = 1;
        while (s.stage < 2) {
            if (s.bestSlot <= 8)
                refinementStage(s, next, reference);
            else
                halfwayStopStage(s, next, reference);
        }
    }

    const bool moved = s.matchPos[0] != x || s.matchPos[1] != y;
    recordSample(w, moved, s.searchPointCount - pointsBefore, cost(next, reference, s.matchPos[0], s.matchPos[1]),
                 pixelSearchCell(x, y));
}

void ntssPass(WorkStore& w, const PassInput& in)
{
    fillColourPlanes(w.state, in.frameT, in.frameT1, *w.planes.current, *w.planes.next);
    beginPixelSearchPass(w, in.k);
    visitGrid(w.state, ntssGrid, [&w] { ntssSearchSample(w); });
}
