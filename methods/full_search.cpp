// Full Search by block sums: all 49 displacements within +-3, comparing the
// sum of the 7x7 block of frame T at the sample with the sums of the displaced
// 7x7 blocks of frame T+1. The first candidate of least distance wins, and
// only when that distance is below 65000. p is the top-left corner of the
// 7x7 block of frame T, q the top-left corner of the matching block of frame
// T + 1; the cost is |sum(q) - sum(p)| over the packed colours, and a sample
// stands for its block.
#include "methods/methods.h"

#include <cstdlib>

namespace {

constexpr int32_t acceptBelow = 65000;

// The index of the first candidate of least distance from the reference
// sum, in reading order, and only below acceptBelow; otherwise -1 (the
// sample itself).
int leastDistance(const int32_t (&sums)[49], int32_t reference)
{
    int best = -1;
    int32_t bestDifference = acceptBelow;
    for (int candidate = 0; candidate < 49; ++candidate) {
        const int32_t d = std::abs(sums[candidate] - reference);
        if (d < bestDifference) {
            bestDifference = d;
            best = candidate;
        }
    }
    return best;
}

} // namespace

void fullSearch(const Plane& frameT, const Plane& frameT1, int x, int y, std::vector<FieldSample>& samples)
{
    // The candidates' sums in reading order; the reference block is summed
    // one entry per candidate, so it is complete only after the last
    // candidate and the selection is a second loop.
    const int32_t* next = frameT1.cell;
    const int32_t* current = frameT.cell;
    int32_t sums[49];
    int32_t reference = 0;
    int index = 0;
    for (int cy = y - 3; cy <= y + 3; ++cy)
        for (int cx = x - 3; cx <= x + 3; ++cx) {
            const int32_t* block = next + cy * frameWidth + cx;
            int32_t sum = 0;
            for (int row = 0; row <= 6; ++row, block += frameWidth)
                for (int col = 0; col <= 6; ++col) sum += block[col];
            sums[index++] = sum;
            reference += current[(cy + 3) * frameWidth + cx + 3];
        }

    const int best = leastDistance(sums, reference);
    const int mx = best < 0 ? x : x + best % 7 - 3, my = best < 0 ? y : y + best / 7 - 3;
    const bool moved = mx != x || my != y;
    const int matchIndex = (my - y + 3) * 7 + (mx - x + 3);
    samples.push_back({x, y, mx, my, moved, 49, std::abs(int64_t(sums[matchIndex]) - reference), {x, y, 7, 7}});
}

void fullSearchPass(WorkStore& w, const PassInput& in)
{
    ColourPlanes& p = w.planes.colour();
    fillColourPlanes(in.frameT, in.frameT1, *p.current, *p.next);
    beginField(w.field, in);
    visitGrid(fullSearchGrid, [&](int x, int y) { fullSearch(*p.current, *p.next, x, y, w.field.samples); });
}
