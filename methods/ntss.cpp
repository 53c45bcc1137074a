// NTSS: the new three-step pixel search. A 17-point first step (centre,
// distance 1, distance 3) then either stops, takes one halfway-stop stage
// around an inner winner, or two refinement stages around an outer winner.
// p is a grid point of frame T, q the pixel of frame T + 1 whose packed
// colour matched p's; the cost is |colour(p) - colour(q)| on the packed
// integers, and a sample stands for the 5 x 5 square centred on p.
#include "methods/methods.h"

#include "methods/sample_cell.h"

#include <cstdlib>

namespace {

struct Offset {
    int8_t dx, dy;
    // The offset within a plane's cells: constant offsets from one pointer
    // are plain loads, where the compiler would vectorise the positions'
    // arithmetic and then take it apart again.
    constexpr int cells() const { return dy * frameWidth + dx; }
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

// One sample's search: its slots' costs, the winning slot, the stage and the
// match so far.
struct Search {
    Search(const Plane& next, int32_t reference, int x, int y)
        : next(next), reference(reference), matchX(x), matchY(y)
    {
    }
    const Plane& next;
    int32_t reference;
    int32_t costs[17]; // each written before it is read
    int bestSlot = 8;
    int stage = 0;
    int32_t points = 17;
    int matchX, matchY;
};

void refinementStage(Search& s)
{
    s.points += 8;
    const int32_t* match = &s.next.cell[s.matchY * frameWidth + s.matchX];
    for (int slot = 0; slot <= 8; ++slot) s.costs[slot] = std::abs(s.reference - match[refinement[slot].cells()]);
    s.bestSlot = 8;
    for (int slot = 0; slot <= 7; ++slot)
        if (s.costs[slot] < s.costs[s.bestSlot]) s.bestSlot = slot;
    s.matchX += refinement[s.bestSlot].dx;
    s.matchY += refinement[s.bestSlot].dy;
    ++s.stage;
}

void halfwayStopStage(Search& s)
{
    const HalfwayCase& c = halfway[s.bestSlot - 9];
    s.points += c.count;
    const int32_t* match = &s.next.cell[s.matchY * frameWidth + s.matchX];
    for (int slot = 9; slot <= 16; ++slot) {
        const HalfwaySlot& h = c.slot[slot - 9];
        if (h.isNew) s.costs[slot] = std::abs(s.reference - match[h.offset.cells()]);
    }
    for (int slot = 9; slot <= 16; ++slot)
        if (s.costs[slot] < s.costs[s.bestSlot]) s.bestSlot = slot;
    s.matchX += c.slot[s.bestSlot - 9].offset.dx;
    s.matchY += c.slot[s.bestSlot - 9].offset.dy;
    s.stage = 3;
}

} // namespace

void ntssSearch(const Plane& frameT, const Plane& frameT1, int x, int y, std::vector<FieldSample>& samples)
{
    Search s(frameT1, frameT.at(x, y), x, y);
    const int32_t* sample = &frameT1.cell[y * frameWidth + x];
    for (int slot = 0; slot <= 16; ++slot) s.costs[slot] = std::abs(s.reference - sample[firstStep[slot].cells()]);
    for (int slot = 16; slot >= 0; --slot)
        if (s.costs[slot] < s.costs[s.bestSlot]) s.bestSlot = slot;

    if (s.bestSlot != 8) {
        // Among the slots of least cost, the edge slots of the inner ring are
        // preferred, the last of 10, 12, 13, 15 that shares it.
        for (int slot : {10, 12, 13, 15})
            if (s.costs[slot] == s.costs[s.bestSlot]) s.bestSlot = slot;
        s.matchX = x + firstStep[s.bestSlot].dx;
        s.matchY = y + firstStep[s.bestSlot].dy;
        if (s.bestSlot >= 9) s.stage = 1;
        while (s.stage < 2) {
            if (s.bestSlot <= 8)
                refinementStage(s);
            else
                halfwayStopStage(s);
        }
    }

    const bool moved = s.matchX != x || s.matchY != y;
    const int32_t matchCost = cost(frameT1, s.reference, s.matchX, s.matchY);
    samples.push_back({x, y, s.matchX, s.matchY, moved, s.points, matchCost, pixelSearchCell(x, y)});
}

void ntssPass(WorkStore& w, const PassInput& in)
{
    ColourPlanes& p = w.planes.colour();
    fillColourPlanes(in.frameT, in.frameT1, *p.current, *p.next);
    beginPixelSearchPass(w, in);
    searchPixelGrid(w, ntssGrid, [&p](int x, int y, std::vector<FieldSample>& samples) {
        ntssSearch(*p.current, *p.next, x, y, samples);
    });
}
