// Second-order optical flow: integer luminance, first and second
// differences in two sweeps, and one 2x2 system per 8x8 window (step 7)
// solved by Cramer's rule in 32-bit integers. No statistics. p is the
// window's top-left corner in frame T and q = p + (u, v) the point of frame
// T + 1 the solved motion carries it to; it has no cost, and a window stands
// for the 7 x 7 step square at its corner.
#include "methods/methods.h"

#include "core/colour_rows.h"

#include <utility>

namespace {

// Sweep 1 at row y: first differences (an entry minus its right neighbour)
// and frame T minus frame T+1, columns 0..350, into the rows dX and dT.
void firstDifferences(const FlowPlanes& p, int y, int32_t* __restrict dX, int32_t* __restrict dT)
{
    const int32_t* __restrict cur = &p.current->at(0, y);
    const int32_t* __restrict next = &p.next->at(0, y);
    for (int x = 0; x <= 350; ++x) {
        dX[x] = next[x] - next[x + 1];
        dT[x] = cur[x] - next[x];
    }
}

// The five second differences of one row, columns 1..350. The pointers are
// parameters so that the compiler may take them as unaliased (restrict on
// locals is not enough for it) and vectorise the loop.
void secondDifferenceRow(const int32_t* __restrict up, const int32_t* __restrict next,
                         const int32_t* __restrict down, const int32_t* __restrict dT,
                         const int32_t* __restrict dTBelow, const int32_t* __restrict dX,
                         const int32_t* __restrict dXBelow, int32_t* __restrict dXX, int32_t* __restrict dYY,
                         int32_t* __restrict dTY, int32_t* __restrict dTX, int32_t* __restrict dXY)
{
    for (int x = 1; x <= 350; ++x) {
        dXX[x] = next[x - 1] - 2 * next[x] + next[x + 1];
        dYY[x] = up[x] - 2 * next[x] + down[x];
        dTY[x] = dT[x] - dTBelow[x];
        dTX[x] = dT[x] - dT[x + 1];
        dXY[x] = dX[x] - dXBelow[x];
    }
}

// Sweep 2 at row y: second differences, columns 1..350, from rows y - 1..y + 1
// of frame T+1 and the first differences of rows y and y + 1.
void secondDifferences(FlowPlanes& p, int y, const int32_t* dT, const int32_t* dTBelow, const int32_t* dX,
                       const int32_t* dXBelow)
{
    secondDifferenceRow(&p.next->at(0, y - 1), &p.next->at(0, y), &p.next->at(0, y + 1), dT, dTBelow, dX, dXBelow,
                        &p.diffXX->at(0, y), &p.diffYY->at(0, y), &p.diffTY->at(0, y), &p.diffTX->at(0, y),
                        &p.diffXY->at(0, y));
}

} // namespace

void opticalFlowDifferences(FlowPlanes& p)
{
    // Sweep 2 of a row needs sweep 1 of that row and the next, so the two
    // sweeps run interleaved, one row apart, and the first differences need
    // only two rows (row y in row y % 2). Their column 351 and their row 287
    // are never written and read 0.
    int32_t dT[2][frameWidth] = {}, dX[2][frameWidth] = {};
    static constexpr int32_t zeroRow[frameWidth] = {};
    for (int y = 0; y <= 286; ++y) {
        firstDifferences(p, y, dX[y % 2], dT[y % 2]);
        if (y >= 2) secondDifferences(p, y - 1, dT[(y - 1) % 2], dT[y % 2], dX[(y - 1) % 2], dX[y % 2]);
    }
    secondDifferences(p, 286, dT[286 % 2], zeroRow, dX[286 % 2], zeroRow);
}

void opticalFlowWindow(const FlowPlanes& p, int x, int y, std::vector<FieldSample>& samples)
{
    int32_t sxx = 0, syy = 0, sxy = 0, stx = 0, sty = 0;
    for (int row = y; row <= y + 7; ++row)
        for (int col = x; col <= x + 7; ++col) {
            sxx += p.diffXX->at(col, row);
            syy += p.diffYY->at(col, row);
            sxy += p.diffXY->at(col, row);
            stx += p.diffTX->at(col, row);
            sty += p.diffTY->at(col, row);
        }
    const CellRect cell{x, y, 7, 7};

    const int32_t det = sxx * syy - sxy * sxy;
    if (det == 0) {
        samples.push_back({x, y, x, y, false, -1, -1, cell});
        return;
    }
    // Cramer's rule for Sxx*u + Sxy*v = -Stx, Sxy*u + Syy*v = -Sty; the
    // integer divisions truncate toward zero. The end may lie far outside
    // the panel and is drawn all the same.
    const int32_t u = (-syy * stx + sxy * sty) / det;
    const int32_t v = (sxy * stx - sxx * sty) / det;
    samples.push_back({x, y, x + u, y + v, true, -1, -1, cell});
}

void opticalFlowPass(WorkStore& w, const PassInput& in)
{
    // The luminance of frame T and of frame T+1 in the two planes. Frame
    // T + 1 of one pass is frame T of the next, shown by the very same
    // picture (Qt gives another cache key to any other or altered picture):
    // then the planes swap roles instead of forming it again. A run's first
    // pass has no pass before it.
    FlowPlanes& p = w.planes.flow();
    const qint64 keyT = in.frameT.cacheKey();
    if (in.k != 0 && keyT != 0 && keyT == p.nextKey)
        std::swap(p.current, p.next);
    else
        fillLuminance(in.frameT, *p.current);
    fillLuminance(in.frameT1, *p.next);
    p.nextKey = in.frameT1.cacheKey();
    beginField(w.field, in);
    opticalFlowDifferences(p);
    visitGrid(opticalFlowGrid, [&](int x, int y) { opticalFlowWindow(p, x, y, w.field.samples); });
}
