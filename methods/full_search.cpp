// Full Search by block sums: all 49 displacements within +-3, comparing the
// sum of the 7x7 block of frame T at the sample with the sums of the displaced
// 7x7 blocks of frame T+1. The first candidate of least distance wins, and
// only when that distance is below 65000. p is the top-left corner of the
// 7x7 block of frame T, q the top-left corner of the matching block of frame
// T + 1; the cost is |sum(q) - sum(p)| over the packed colours, and a sample
// stands for its block.
#include "methods/methods.h"

#include "methods/sample_record.h"

#include <cstdlib>

namespace {

constexpr int32_t acceptBelow = 65000;

// The first candidate of least distance from the reference sum, in reading
// order, and only below acceptBelow; otherwise matchPos stays on the sample.
void selectLeastDistance(TRunState& s)
{
    const int x = s.sampleX, y = s.sampleY;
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
}

} // namespace

void fullSearchSample(WorkStore& w)
{
    TRunState& s = w.state;
    const int x = s.sampleX, y = s.sampleY;
    s.matchPos[0] = x;
    s.matchPos[1] = y;
    s.bestDifference = acceptBelow;
    s.referenceSum = 0;
    s.candidateIndex = 0;

    // The reference block is summed one entry per candidate, so it is complete
    // only after the last candidate; hence the selection is a second loop.
    // The sums run in locals over plain pointers (the compiler cannot keep
    // state fields in registers next to plane stores); the fields end with
    // the values the loops over them would leave.
    const int32_t* next = w.planes.fullNext->cell;
    const int32_t* current = w.planes.fullCurrent->cell;
    int32_t* sums = s.candidateSums;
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
    s.referenceSum = reference;
    s.candidateIndex = index;

    selectLeastDistance(s);
    const bool moved = s.matchPos[0] != x || s.matchPos[1] != y;
    const int matchIndex = (s.matchPos[1] - y + 3) * 7 + (s.matchPos[0] - x + 3);
    recordSample(w, moved, 49, std::abs(int64_t(sums[matchIndex]) - reference), {x, y, 7, 7});
}

void fullSearchPass(WorkStore& w, const PassInput& in)
{
    fillColourPlanes(w.state, in.frameT, in.frameT1, *w.planes.fullCurrent, *w.planes.fullNext);
    beginField(w.field, in.k);
    visitGrid(w.state, fullSearchGrid, [&w] { fullSearchSample(w); });
}
