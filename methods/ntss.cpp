// NTSS: the new three-step pixel search. A 17-point first step (centre,
// distance 1, distance 3) then either stops, takes one halfway-stop stage
// around an inner winner, or two refinement stages around an outer winner.
#include "methods/methods.h"

#include "app/Unit1.h"
#include "frames/frame_source.h"
#include "panel/vector_panel.h"
#include "store/run_state.h"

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
inline int32_t cost(int32_t reference, int x, int y) { return std::abs(reference - RunState.nextPlane->at(x, y)); }

void refinementStage(int32_t reference)
{
    TRunState& s = RunState;
    s.searchPointCount += 8;
    for (int slot = 0; slot <= 8; ++slot)
        s.costs[slot] = cost(reference, s.matchPos[0] + refinement[slot].dx, s.matchPos[1] + refinement[slot].dy);
    s.bestSlot = 8;
    for (s.scanIndex = 0; s.scanIndex <= 7; ++s.scanIndex)
        if (s.costs[s.scanIndex] < s.costs[s.bestSlot]) s.bestSlot = s.scanIndex;
    s.matchPos[0] += refinement[s.bestSlot].dx;
    s.matchPos[1] += refinement[s.bestSlot].dy;
    ++s.stage;
}

void halfwayStopStage(int32_t reference)
{
    TRunState& s = RunState;
    const HalfwayCase& c = halfway[s.bestSlot - 9];
    s.searchPointCount += c.count;
    for (int slot = 9; slot <= 16; ++slot) {
        const HalfwaySlot& h = c.slot[slot - 9];
        if (h.isNew) s.costs[slot] = cost(reference, s.matchPos[0] + h.offset.dx, s.matchPos[1] + h.offset.dy);
    }
    for (s.scanIndex = 9; s.scanIndex <= 16; ++s.scanIndex)
        if (s.costs[s.scanIndex] < s.costs[s.bestSlot]) s.bestSlot = s.scanIndex;
    s.matchPos[0] += c.slot[s.bestSlot - 9].offset.dx;
    s.matchPos[1] += c.slot[s.bestSlot - 9].offset.dy;
    s.stage = 3;
}

} // namespace

void ntssSearchSample()
{
    TRunState& s = RunState;
    const int x = s.sampleX, y = s.sampleY;
    s.sampleCount = float((long double)s.sampleCount + 1.0L);
    s.matchPos[0] = x;
    s.matchPos[1] = y;
    s.stage = 0;
    const QPoint start = panelPoint(x, y);
    Form1->Canvas()->MoveTo(start.x(), start.y());

    const int32_t reference = s.currentPlane->at(x, y);
    for (int slot = 0; slot <= 16; ++slot) s.costs[slot] = cost(reference, x + firstStep[slot].dx, y + firstStep[slot].dy);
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
                refinementStage(reference);
            else
                halfwayStopStage(reference);
        }
    }

    finishPixelSearchSample();
}

void ntssFramePass()
{
    TRunState& s = RunState;
    const int32_t k = s.frameIndex;
    loadFramePair(k);
    fillColourPlanes(s.currentPlane, s.nextPlane);
    captionFramePair(k);
    clearVectorPanel();
    s.frameDistance = 0.0f;
    s.sampleCount = 0.0f;
    s.searchPointCount = 0;
    for (s.sampleY = 5; s.sampleY < 283; s.sampleY += 5)
        for (s.sampleX = 5; s.sampleX < 347; s.sampleX += 5) ntssSearchSample();
    showFrameStatistics();
    s.frameIndex = k + 1;
}
