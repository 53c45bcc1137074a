#include "core/dense_quality.h"

#include "core/exceptions.h"
#include "core/outlier.h"

#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr float unknownFlow = 1e10f;

std::vector<uint8_t> readMask(const std::string& path, int width, int height)
{
    const QString name = QString::fromStdString(path);
    if (path.empty() || !QFileInfo(name).isFile()) return {};
    // Set where any sample is non-zero, whatever the mask's white level or
    // depth: 16 bits keep a value of 1 that 8 would round away.
    const QImage image = QImage(name).convertToFormat(QImage::Format_RGBX64);
    if (image.isNull()) throw EInvalidGraphic("Mask is not a readable picture: \"" + path + "\".");
    if (image.width() != width || image.height() != height)
        throw EInvalidGraphic("Mask \"" + path + "\" is " + std::to_string(image.width()) + " x " +
                              std::to_string(image.height()) + ", not the frame's " + std::to_string(width) + " x " +
                              std::to_string(height) + ".");
    std::vector<uint8_t> mask(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgba64*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            mask[size_t(y) * size_t(width) + size_t(x)] = (row[x].red() | row[x].green() | row[x].blue()) != 0;
    }
    return mask;
}

double nanIfNone(int64_t n, double value) { return n > 0 ? value : std::numeric_limits<double>::quiet_NaN(); }

// The truth of one pixel of T: its value, or the four of a finer truth.
struct PixelTruth {
    int n = 0;
    double uv[4][2];
};

// The comparisons of one pixel of T: its truth and masks looked up once.
class PixelJudge {
public:
    PixelJudge(const FlowTruth& truth, const TruthMasks& masks, DenseQuality& q) : truth_(truth), masks_(masks), q_(q)
    {
        q.occlusionMask = !masks.occluded.empty();
    }
    // False when the pixel has no truth or is left out.
    bool counts(int x, int y, PixelTruth& t) const
    {
        if (truth_.fine.empty()) {
            if (!truth_.at(x, y, t.uv[0][0], t.uv[0][1])) return false;
            t.n = 1;
        } else if (!fineAt(x, y, t)) {
            return false;
        }
        return masks_.invalid.empty() || !masks_.invalid[index(x, y)];
    }
    void compare(int x, int y, double eu, double ev, const PixelTruth& t)
    {
        q_.region[int(DenseRegion::all)].addNearest(eu, ev, t.uv, t.n);
        if (!q_.occlusionMask) return;
        const DenseRegion part = masks_.occluded[index(x, y)] ? DenseRegion::occluded : DenseRegion::nonOccluded;
        q_.region[int(part)].addNearest(eu, ev, t.uv, t.n);
    }

private:
    size_t index(int x, int y) const { return size_t(y) * size_t(truth_.width) + size_t(x); }
    // The four values of (x, y) in a finer truth: (2x, 2y), (2x + 1, 2y),
    // (2x, 2y + 1), (2x + 1, 2y + 1). Unknown where any of them is, as the
    // benchmark's least of four is NaN when one is.
    bool fineAt(int x, int y, PixelTruth& t) const
    {
        const size_t row = 4 * size_t(truth_.width); // floats in a row of the finer grid
        const float* p = &truth_.fine[2 * size_t(y) * row + 4 * size_t(x)];
        const float* four[4] = {p, p + 2, p + row, p + row + 2};
        for (int i = 0; i < 4; ++i) {
            const double u = four[i][0], v = four[i][1];
            if (!(std::fabs(u) <= FlowTruth::unknownAbove && std::fabs(v) <= FlowTruth::unknownAbove)) return false;
            t.uv[i][0] = u;
            t.uv[i][1] = v;
        }
        t.n = 4;
        return true;
    }
    const FlowTruth& truth_;
    const TruthMasks& masks_;
    DenseQuality& q_;
};

// [x0, x1) x [y0, y1): a cell clipped to a width x height frame.
struct Clip {
    int x0, y0, x1, y1;
    Clip(const CellRect& c, int dx, int dy, int width, int height)
        : x0(std::max(c.x + dx, 0)), y0(std::max(c.y + dy, 0)), x1(std::min(c.x + dx + c.width, width)),
          y1(std::min(c.y + dy + c.height, height))
    {
    }
};

} // namespace

TruthMasks readTruthMasks(const std::string& occludedPath, const std::string& invalidPath, int width, int height)
{
    return {readMask(occludedPath, width, height), readMask(invalidPath, width, height)};
}

void DenseSums::add(double eu, double ev, double tu, double tv)
{
    const double du = eu - tu, dv = ev - tv;
    const double e = std::sqrt(du * du + dv * dv);
    const double cosine =
        (eu * tu + ev * tv + 1.0) / (std::sqrt(eu * eu + ev * ev + 1.0) * std::sqrt(tu * tu + tv * tv + 1.0));
    ++pixels;
    epe += e;
    angle += std::acos(std::clamp(cosine, -1.0, 1.0)) * (180.0 / std::numbers::pi);
    fl += isOutlier(e, tu, tv);
    px1 += e < 1.0;
    px3 += e < 3.0;
    px5 += e < 5.0;
}

void DenseSums::addNearest(double eu, double ev, const double (*truth)[2], int n)
{
    if (n == 1) return add(eu, ev, truth[0][0], truth[0][1]);
    int nearest = 0, longest = 0;
    double least = std::numeric_limits<double>::infinity(), length = -1;
    for (int i = 0; i < n; ++i) {
        const double du = eu - truth[i][0], dv = ev - truth[i][1];
        const double e = std::sqrt(du * du + dv * dv);
        if (e < least) least = e, nearest = i;
        const double l = truth[i][0] * truth[i][0] + truth[i][1] * truth[i][1];
        if (l > length) length = l, longest = i;
    }
    const double tu = truth[nearest][0], tv = truth[nearest][1];
    const double cosine =
        (eu * tu + ev * tv + 1.0) / (std::sqrt(eu * eu + ev * ev + 1.0) * std::sqrt(tu * tu + tv * tv + 1.0));
    ++pixels;
    epe += least;
    angle += std::acos(std::clamp(cosine, -1.0, 1.0)) * (180.0 / std::numbers::pi);
    fl += isOutlier(least, truth[longest][0], truth[longest][1]);
    px1 += least < 1.0;
    px3 += least < 3.0;
    px5 += least < 5.0;
}

void DenseSums::add(const DenseSums& o)
{
    pixels += o.pixels;
    epe += o.epe;
    angle += o.angle;
    fl += o.fl;
    px1 += o.px1;
    px3 += o.px3;
    px5 += o.px5;
}

double DenseSums::meanEpe() const { return nanIfNone(pixels, epe / double(pixels)); }
double DenseSums::meanAngle() const { return nanIfNone(pixels, angle / double(pixels)); }
double DenseSums::share(int64_t DenseSums::*count) const { return nanIfNone(pixels, double(this->*count) / double(pixels)); }

double DenseQuality::density() const { return nanIfNone(truthPixels, double(estimated) / double(truthPixels)); }

double DenseQuality::coveredShare(int64_t DenseQuality::*count) const
{
    const int64_t pixels = coveredNever + coveredOnce + coveredMore;
    return nanIfNone(pixels, double(this->*count) / double(pixels));
}

void DenseQuality::add(const DenseQuality& o)
{
    for (int r = 0; r < 3; ++r) region[r].add(o.region[r]);
    occlusionMask = occlusionMask || o.occlusionMask;
    backward = backward || o.backward;
    truthPixels += o.truthPixels;
    estimated += o.estimated;
    coveredNever += o.coveredNever;
    coveredOnce += o.coveredOnce;
    coveredMore += o.coveredMore;
}

FlowTruth fieldAsFlow(const VectorField& field)
{
    FlowTruth flow;
    flow.width = field.inputWidth > 0 ? field.inputWidth : field.frameWidth;
    flow.height = field.inputHeight > 0 ? field.inputHeight : field.frameHeight;
    flow.uv.assign(2 * size_t(flow.width) * size_t(flow.height), unknownFlow);
    if (field.isDense() && field.dense.width == flow.width && field.dense.height == flow.height &&
        field.direction == MatchDirection::forward) {
        // Its motion as it is, the unknown pixels marked as a .flo marks them.
        for (size_t i = 0; i < flow.uv.size(); i += 2)
            if (!std::isnan(field.dense.uv[i])) {
                flow.uv[i] = field.dense.uv[i];
                flow.uv[i + 1] = field.dense.uv[i + 1];
            }
        return flow;
    }
    const double sign = field.direction == MatchDirection::forward ? 1.0 : -1.0;
    field.forEachSample([&](const FieldSample& s) {
        const float u = float(sign * field.motionX(s)), v = float(sign * field.motionY(s));
        const Clip c(s.cell, 0, 0, flow.width, flow.height);
        for (int y = c.y0; y < c.y1; ++y)
            for (int x = c.x0; x < c.x1; ++x) {
                float* at = &flow.uv[2 * (size_t(y) * size_t(flow.width) + size_t(x))];
                at[0] = u;
                at[1] = v;
            }
    });
    return flow;
}

DenseQuality measureDense(const VectorField& field, const FlowTruth& truth, const TruthMasks& masks)
{
    DenseQuality q;
    PixelJudge judge(truth, masks, q);
    const int width = truth.width, height = truth.height;
    PixelTruth t;
    if (field.direction == MatchDirection::forward) {
        const FlowTruth estimate = fieldAsFlow(field);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (!judge.counts(x, y, t)) continue;
                ++q.truthPixels;
                double eu, ev;
                if (!estimate.at(x, y, eu, ev)) continue;
                ++q.estimated;
                judge.compare(x, y, eu, ev, t);
            }
        return q;
    }
    q.backward = true;
    std::vector<uint8_t> cover(size_t(width) * size_t(height), 0);
    field.forEachSample([&](const FieldSample& s) {
        const double eu = field.motionX(s), ev = field.motionY(s);
        const Clip c(s.cell, s.mx - s.x, s.my - s.y, width, height);
        for (int y = c.y0; y < c.y1; ++y)
            for (int x = c.x0; x < c.x1; ++x) {
                uint8_t& n = cover[size_t(y) * size_t(width) + size_t(x)];
                n = uint8_t(std::min(n + 1, 2));
                if (judge.counts(x, y, t)) judge.compare(x, y, eu, ev, t);
            }
    });
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t n = cover[size_t(y) * size_t(width) + size_t(x)];
            (n == 0 ? q.coveredNever : n == 1 ? q.coveredOnce : q.coveredMore)++;
            if (!judge.counts(x, y, t)) continue;
            ++q.truthPixels;
            q.estimated += n > 0;
        }
    return q;
}
