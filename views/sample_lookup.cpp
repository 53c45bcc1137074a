#include "views/sample_lookup.h"

#include "core/pass_metrics.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

int64_t squaredDistance(const FieldSample& s, int x, int y)
{
    const int64_t dx = int64_t(s.x) - x, dy = int64_t(s.y) - y;
    return dx * dx + dy * dy;
}

std::string twoDecimals(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

int nearestSample(const VectorField& field, int x, int y)
{
    FieldSample s;
    // A dense field holds pixel (x, y) at y * width + x: found at once.
    if (field.isDense() && x >= 0 && y >= 0 && x < field.dense.width && y < field.dense.height) {
        const size_t at = size_t(y) * size_t(field.dense.width) + size_t(x);
        if (field.sampleAt(at, s)) return int(at);
    }
    int best = -1, bestInCell = -1;
    int64_t bestDistance = std::numeric_limits<int64_t>::max(), bestInCellDistance = bestDistance;
    for (size_t i = 0; i < field.sampleSlots(); ++i) {
        if (!field.sampleAt(i, s)) continue;
        const int64_t d = squaredDistance(s, x, y);
        if (s.cell.contains(x, y) && d < bestInCellDistance) {
            bestInCell = int(i);
            bestInCellDistance = d;
        }
        if (d < bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    return bestInCell >= 0 ? bestInCell : best;
}

std::string describeSample(const VectorField& field, int index, std::optional<std::pair<double, double>> truth)
{
    FieldSample s;
    if (index < 0 || !field.sampleAt(size_t(index), s)) return {};
    const double dx = field.motionX(s), dy = field.motionY(s);
    const bool forward = field.direction == MatchDirection::forward;
    // Whole numbers as they are, refined ones with their fraction (12.25), as
    // --vectors writes them; a dense flow's float vectors to a thousandth of
    // a pixel (12.348, not 12.347778320312), the shortest text of that.
    const bool continuous = field.subpel == 0;
    auto number = [continuous](double v) { return formatMetric(continuous ? std::round(v * 1000) / 1000 : v); };
    std::string text = "point (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ") in " +
                       (forward ? "T" : "T + 1") + ", match (" + number(VectorField::matchX(s)) + ", " +
                       number(VectorField::matchY(s)) + ") in " + (forward ? "T + 1" : "T");
    // Shown as the CSV's columns give it, match - point, named by what it is:
    // the motion T -> T + 1 for a forward field, the vector back from T + 1
    // to T (the block searches' convention) for a backward one.
    const double vx = VectorField::matchX(s) - s.x, vy = VectorField::matchY(s) - s.y;
    text += std::string(forward ? "\nmotion T→T+1 (" : "\nvector T+1→T (") + number(vx) + ", " + number(vy) +
            "), length " + twoDecimals(std::hypot(vx, vy)) + " px";
    if (s.cost >= 0) text += "\ncost " + std::to_string(s.cost);
    if (s.points >= 0) text += "\nsearch points " + std::to_string(s.points);
    if (truth) {
        const auto [u, v] = *truth;
        text += "\ntrue motion T→T+1 (" + twoDecimals(u) + ", " + twoDecimals(v) + "), end-point error " +
                twoDecimals(std::hypot(dx - u, dy - v)) + " px";
    }
    return text;
}
