// Second-order optical flow: integer luminance, difference planes in two
// sweeps, and one 2x2 system per 8x8 window (step 7) solved by Cramer's rule
// in 32-bit integers. No statistics: it only draws.
#include "methods/methods.h"

#include "app/Unit1.h"
#include "frames/frame_source.h"
#include "panel/pass_observer.h"
#include "panel/vector_panel.h"
#include "store/run_state.h"

namespace {

// The double-precision weights 0.299, 0.587 and 0.114 times 2^56, exactly.
// Their sum is 2^56 - 3, so grey v gives v - 1 and white gives 254; the
// integer form equals the exact extended-precision sum, truncated.
constexpr uint64_t weightR = 21545220617340452ULL;
constexpr uint64_t weightG = 42297807700263696ULL;
constexpr uint64_t weightB = 8214565720323785ULL;

// Splits a colour into the scratch cell in reversed byte order (byte 0 blue,
// 1 green, 2 red; byte 3 untouched) and forms the luminance from that cell.
int32_t luminanceThroughScratch(int32_t& cell)
{
    const uint32_t colour = uint32_t(pixelColour);
    const uint32_t red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    cell = int32_t((uint32_t(cell) & 0xFF000000u) | blue | (green << 8) | (red << 16));
    const uint32_t c = uint32_t(cell);
    return pixelLuminance((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

} // namespace

int32_t pixelLuminance(uint32_t r, uint32_t g, uint32_t b)
{
    return int32_t((uint64_t(r) * weightR + uint64_t(g) * weightG + uint64_t(b) * weightB) >> 56);
}

void opticalFlowDifferences()
{
    TRunState& s = RunState;
    Plane &cur = *s.currentPlane, &next = *s.nextPlane;
    Plane &dX = *s.diffX, &dT = *s.diffT;
    // Sweep 1: first differences (an entry minus its right neighbour) and
    // frame T minus frame T+1.
    for (s.sampleY = 0; s.sampleY <= 286; ++s.sampleY)
        for (s.sampleX = 0; s.sampleX <= 350; ++s.sampleX) {
            const int x = s.sampleX, y = s.sampleY;
            dX.at(x, y) = next.at(x, y) - next.at(x + 1, y);
            dT.at(x, y) = cur.at(x, y) - next.at(x, y);
        }
    // Sweep 2: second differences. Row 287 and column 351 of diffT and diffX
    // are never written and read as 0.
    for (s.sampleY = 1; s.sampleY <= 286; ++s.sampleY)
        for (s.sampleX = 1; s.sampleX <= 350; ++s.sampleX) {
            const int x = s.sampleX, y = s.sampleY;
            s.diffXX->at(x, y) = next.at(x - 1, y) - 2 * next.at(x, y) + next.at(x + 1, y);
            s.diffYY->at(x, y) = next.at(x, y - 1) - 2 * next.at(x, y) + next.at(x, y + 1);
            s.diffTY->at(x, y) = dT.at(x, y) - dT.at(x, y + 1);
            s.diffTX->at(x, y) = dT.at(x, y) - dT.at(x + 1, y);
            s.diffXY->at(x, y) = dX.at(x, y) - dX.at(x, y + 1);
        }
}

void opticalFlowWindow()
{
    TRunState& s = RunState;
    const int x = s.sampleX, y = s.sampleY;
    s.matchPos[0] = x;
    s.matchPos[1] = y;
    int32_t* sums = s.flowSums;
    for (int i = 0; i < 5; ++i) sums[i] = 0;
    for (s.windowRow = y; s.windowRow <= y + 7; ++s.windowRow)
        for (s.windowCol = x; s.windowCol <= x + 7; ++s.windowCol) {
            sums[0] += s.diffXX->at(s.windowCol, s.windowRow);
            sums[1] += s.diffYY->at(s.windowCol, s.windowRow);
            sums[2] += s.diffXY->at(s.windowCol, s.windowRow);
            sums[3] += s.diffTX->at(s.windowCol, s.windowRow);
            sums[4] += s.diffTY->at(s.windowCol, s.windowRow);
        }
    const QPoint corner = panelPoint(x, y);
    Form1->Canvas()->MoveTo(corner.x(), corner.y());

    const int32_t sxx = sums[0], syy = sums[1], sxy = sums[2], stx = sums[3], sty = sums[4];
    const int32_t det = sxx * syy - sxy * sxy;
    if (det == 0) {
        reportSample(false);
        return;
    }
    // Cramer's rule for Sxx*u + Sxy*v = -Stx, Sxy*u + Syy*v = -Sty; the
    // integer divisions truncate toward zero. The end may lie far outside
    // the panel and is drawn all the same.
    const int32_t u = (-syy * stx + sxy * sty) / det;
    const int32_t v = (sxy * stx - sxx * sty) / det;
    s.matchPos[0] = x + u;
    s.matchPos[1] = y + v;
    drawVector(s.matchPos[0], s.matchPos[1]);
    reportSample(true);
}

void opticalFlowFramePass()
{
    TRunState& s = RunState;
    const int32_t k = s.frameIndex;
    loadFrame(Form1->Image1, k);
    loadFrame(Form1->Image2, k + 1);
    for (s.sampleY = 0; s.sampleY <= frameHeight - 1; ++s.sampleY)
        for (s.sampleX = 0; s.sampleX <= frameWidth - 1; ++s.sampleX) {
            int32_t& cell = s.colourScratch->at(s.sampleX, s.sampleY);
            pixelColour = readPixel(Form1->Image1, s.sampleX, s.sampleY);
            s.currentPlane->at(s.sampleX, s.sampleY) = luminanceThroughScratch(cell);
            pixelColour = readPixel(Form1->Image2, s.sampleX, s.sampleY);
            s.nextPlane->at(s.sampleX, s.sampleY) = luminanceThroughScratch(cell);
        }
    Form1->Label5->SetCaption(frameCaption(k));
    Form1->Label6->SetCaption(frameCaption(k + 1));
    clearVectorPanel();
    opticalFlowDifferences();
    for (s.sampleY = 0; s.sampleY < 281; s.sampleY += 7)
        for (s.sampleX = 0; s.sampleX < 345; s.sampleX += 7) opticalFlowWindow();
    s.frameIndex = k + 1;
}
