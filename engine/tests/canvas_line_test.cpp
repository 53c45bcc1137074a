// Lines and dots of the canvas, read back from its layer pixel by pixel.
#include "graphics/graphics.h"

#include <QImage>

#include <climits>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Pixels = std::set<std::pair<int, int>>;

// What one LineTo from (x0, y0) to (x1, y1) on a fresh w x h canvas leaves.
Pixels drawn(int x0, int y0, int x1, int y1, int penWidth = 1, int w = 40, int h = 40)
{
    TCanvas canvas;
    canvas.Resize(QSize(w, h));
    canvas.Pen()->SetColor(clBlue);
    canvas.Pen()->SetWidth(penWidth);
    canvas.MoveTo(x0, y0);
    canvas.LineTo(x1, y1);
    const QImage& layer = canvas.Layer();
    Pixels out;
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x) {
            const QRgb p = layer.pixel(x, y);
            if (qAlpha(p) == 0) continue;
            EXPECT_EQ(p, opaquePixel(clBlue)) << x << "," << y;
            out.insert({x, y});
        }
    return out;
}

struct LineCase {
    int dx, dy;
    std::vector<std::pair<int, int>> pixels; // offsets from the start
};

// The start pixel is drawn and the end pixel is not, whichever way the line
// runs; rightward and downward lines keep the pixels they always had.
const LineCase lineCases[] = {
    // The eight directions.
    {4, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
    {4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {0, 4, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
    {-4, 4, {{0, 0}, {-1, 1}, {-2, 2}, {-3, 3}}},
    {-4, 0, {{0, 0}, {-1, 0}, {-2, 0}, {-3, 0}}},
    {-4, -4, {{0, 0}, {-1, -1}, {-2, -2}, {-3, -3}}},
    {0, -4, {{0, 0}, {0, -1}, {0, -2}, {0, -3}}},
    {4, -4, {{0, 0}, {1, -1}, {2, -2}, {3, -3}}},
    // Shallow.
    {6, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}}},
    {-6, 2, {{0, 0}, {-1, 0}, {-2, 0}, {-3, 1}, {-4, 1}, {-5, 1}}},
    {6, -2, {{0, 0}, {1, -1}, {2, -1}, {3, -1}, {4, -2}, {5, -2}}},
    {-6, -2, {{0, 0}, {-1, -1}, {-2, -1}, {-3, -1}, {-4, -2}, {-5, -2}}},
    {3, 1, {{0, 0}, {1, 0}, {2, 0}}},
    {5, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
    // Steep.
    {2, 6, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {1, 5}}},
    {-2, 6, {{0, 0}, {-1, 1}, {-1, 2}, {-1, 3}, {-2, 4}, {-2, 5}}},
    {2, -6, {{0, 0}, {0, -1}, {0, -2}, {1, -3}, {1, -4}, {1, -5}}},
    {-2, -6, {{0, 0}, {-1, -1}, {-1, -2}, {-1, -3}, {-2, -4}, {-2, -5}}},
    {1, 5, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},
    // One step.
    {1, 0, {{0, 0}}},
    {-1, 0, {{0, 0}}},
    {0, -1, {{0, 0}}},
    {-1, -1, {{0, 0}}},
};

TEST(CanvasLines, OnePixelLinesDrawTheStartAndLeaveOutTheEndInEveryDirection)
{
    for (const LineCase& c : lineCases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        Pixels expected;
        for (auto [x, y] : c.pixels) expected.insert({20 + x, 20 + y});
        EXPECT_EQ(drawn(20, 20, 20 + c.dx, 20 + c.dy), expected);
    }
}

TEST(CanvasLines, ALineOfZeroLengthIsNothingWithAThinPenAndADotWithAWideOne)
{
    EXPECT_TRUE(drawn(10, 10, 10, 10).empty());
    Pixels dot;
    for (int y = 9; y <= 11; ++y)
        for (int x = 9; x <= 11; ++x) dot.insert({x, y});
    EXPECT_EQ(drawn(10, 10, 10, 10, 3), dot);
    EXPECT_EQ(drawn(0, 0, 0, 0, 3), (Pixels{{0, 0}, {1, 0}, {0, 1}, {1, 1}})); // cut at the edge
}

TEST(CanvasLines, LinesThatLeaveTheCanvasKeepTheirPixelsInsideIt)
{
    // The part inside is the same line as one drawn on a larger canvas.
    const std::pair<QPoint, QPoint> cases[] = {
        {{-5, 3}, {12, 9}},  {{12, 9}, {-5, 3}},  {{3, -7}, {6, 15}},    {{6, 15}, {3, -7}},
        {{-30, -2}, {45, 8}}, {{45, 8}, {-30, -2}}, {{5, 5}, {5, -50}}, {{-1, -1}, {10, 10}},
    };
    for (const auto& [a, b] : cases) {
        SCOPED_TRACE(std::to_string(a.x()) + "," + std::to_string(a.y()) + " to " + std::to_string(b.x()) + "," +
                     std::to_string(b.y()));
        Pixels inside;
        for (auto [x, y] : drawn(a.x() + 100, a.y() + 100, b.x() + 100, b.y() + 100, 1, 300, 300))
            if (x >= 100 && x < 110 && y >= 100 && y < 110) inside.insert({x - 100, y - 100});
        EXPECT_EQ(drawn(a.x(), a.y(), b.x(), b.y(), 1, 10, 10), inside);
    }
    // Ends as far away as an int goes: no overflow, and the line still passes through.
    const Pixels far = drawn(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, 10, 10);
    EXPECT_EQ(far.size(), 10u);
    EXPECT_TRUE(far.count({0, 0}) && far.count({9, 9}));
    EXPECT_TRUE(drawn(INT_MAX, 0, INT_MAX - 1, 0, 1, 10, 10).empty());
}

} // namespace
