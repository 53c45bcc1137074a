#include "core/pass_summary.h"

#include <cmath>

PassMetrics summarisePass(const std::string& method, const VectorField& field, const PassQuality& quality,
                          double ms)
{
    PassMetrics m;
    m.method = method;
    m.pass = field.pass;
    m.samples = field.sampleCount();
    m.blocks = field.macroblocks;
    int64_t points = 0;
    bool counted = m.samples > 0;
    int64_t bits = 0;
    bool coded = counted;
    double length = 0;
    field.forEachSample([&](const FieldSample& s) {
        if (s.points < 0) counted = false;
        points += s.points;
        if (s.bits < 0) coded = false;
        bits += s.bits + s.partitionBits;
        length += std::hypot(double(field.motionX(s)), double(field.motionY(s)));
    });
    if (counted) m.points = double(points) / double(m.perBlock());
    if (coded) m.bits = double(bits) / double(m.perBlock());
    m.meanMotion = m.samples ? length / double(m.samples) : 0;
    m.psnr = quality.psnr();
    m.psnrZero = quality.psnrZero();
    if (quality.pixelsZero > 0) m.leftOut = double(quality.leftOut()) / double(quality.pixelsZero);
    if (quality.truthSamples > 0) {
        m.epe = quality.meanEpe();
        m.outliers = quality.outlierShare();
    }
    m.ms = ms;
    m.precision = field.subpel;
    return m;
}
