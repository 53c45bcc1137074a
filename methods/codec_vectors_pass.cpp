#include "methods/codec_vectors_pass.h"

#include "store/work_store.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

int32_t floorQuarter(int64_t quarters) { return int32_t(quarters >= 0 ? quarters / 4 : -((-quarters + 3) / 4)); }

// A vector of 1/scale pixels in quarter pixels: exact for the half and
// quarter pixels of the codecs FFmpeg exports, the nearest quarter else.
int64_t inQuarters(int32_t motion, int32_t scale)
{
    if (4 % scale == 0) return int64_t(motion) * (4 / scale);
    return std::llround(double(motion) * 4.0 / double(scale));
}

// Why frame k + 1's vectors are no motion from frame k, into why (kept
// empty when they are; appended to, so that no pass allocates).
void whyWithout(const PassInput& in, std::string& why)
{
    why.clear();
    const CodecVectors* v = in.codecVectors;
    const auto frame = [&] { why.append("frame ").append(std::to_string(in.k + 1)); };
    if (!v) {
        frame();
        why.append(" comes with no codec vectors: the input is not a coded video");
    } else if (!v->whyNot.empty()) {
        frame();
        why.append(" is ").append(v->whyNot);
    } else if (v->width != in.lumaT1.width || v->height != in.lumaT1.height) {
        frame();
        why.append("'s vectors are on ").append(std::to_string(v->width)).append(" x ");
        why.append(std::to_string(v->height)).append(" pictures, the frames were fitted to ");
        why.append(std::to_string(in.lumaT1.width)).append(" x ").append(std::to_string(in.lumaT1.height));
    }
}

// The vectors' precision: 4 where a quarter pixel is used, 2 where a half
// is, 1 for whole pixels.
int32_t precisionOf(const std::vector<FieldSample>& samples)
{
    int32_t precision = 1;
    for (const FieldSample& s : samples) {
        if ((s.fracX | s.fracY) & 1) return 4;
        if (s.fracX || s.fracY) precision = 2;
    }
    return precision;
}

} // namespace

void codecVectorsPass(WorkStore& w, const PassInput& in)
{
    VectorField& field = w.field;
    field.pass = in.k;
    field.frameWidth = in.lumaT1.width;
    field.frameHeight = in.lumaT1.height;
    field.inputWidth = field.inputHeight = 0;
    field.direction = MatchDirection::backward;
    field.subpel = 1;
    field.startSamples();
    whyWithout(in, field.withoutVectors);
    if (!field.withoutVectors.empty()) return;
    const int32_t width = field.frameWidth, height = field.frameHeight;
    field.samples.reserve(in.codecVectors->blocks.size());
    for (const CodecBlock& b : in.codecVectors->blocks) {
        const int32_t x0 = std::max(b.x, 0), y0 = std::max(b.y, 0);
        const int32_t x1 = std::min(b.x + b.width, width), y1 = std::min(b.y + b.height, height);
        if (x1 <= x0 || y1 <= y0) continue;
        FieldSample s;
        s.x = x0;
        s.y = y0;
        const int64_t qx = 4 * int64_t(x0) + inQuarters(b.motionX, b.scale);
        const int64_t qy = 4 * int64_t(y0) + inQuarters(b.motionY, b.scale);
        s.mx = floorQuarter(qx);
        s.my = floorQuarter(qy);
        s.fracX = int8_t(qx - 4 * int64_t(s.mx));
        s.fracY = int8_t(qy - 4 * int64_t(s.my));
        s.drawn = true;
        s.cell = {x0, y0, x1 - x0, y1 - y0};
        field.samples.push_back(s);
    }
    // Fractional matches are predicted as a quarter-pixel block search's
    // (core/quality.cpp): from the half samples of frame k, made here once.
    field.subpel = precisionOf(field.samples);
    if (field.subpel > 1) w.halfSamples.setFrame(in.lumaT);
}
