#include "graphics/thin_line.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// floor(a / b) for b > 0; a needs more than 64 bits for ends far apart.
int64_t floorDiv(__int128 a, int64_t b)
{
    __int128 q = a / b;
    if (a % b != 0 && a < 0) --q;
    return int64_t(q);
}

} // namespace

void drawThinLine(QImage& image, QPoint from, QPoint to, QRgb pixel)
{
    const int64_t dx = int64_t(to.x()) - from.x(), dy = int64_t(to.y()) - from.y();
    if (dx == 0 && dy == 0) return;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t majorDelta = xMajor ? dx : dy;
    const int64_t n = std::llabs(majorDelta);
    // Walk from the end with the lower major coordinate.
    const bool forward = majorDelta > 0;
    const QPoint low = forward ? from : to;
    const int64_t lowMajor = xMajor ? low.x() : low.y();
    const int64_t lowMinor = xMajor ? low.y() : low.x();
    const int64_t m = (xMajor ? dy : dx) * (forward ? 1 : -1);

    // Steps [first, last): the start is in, the end is out.
    int64_t first = forward ? 0 : 1, last = forward ? n : n + 1;
    const int64_t majorSize = xMajor ? image.width() : image.height();
    const int64_t minorSize = xMajor ? image.height() : image.width();
    first = std::max(first, -lowMajor);
    last = std::min(last, majorSize - lowMajor);
    if (first >= last) return;

    // Minor offset at step i: floor((a * i + b) / d), kept as quotient q and
    // remainder r; |a| <= d, so a step moves q by at most 1.
    const int64_t a = m > 0 ? 2 * m : m;
    const int64_t b = m > 0 ? m - 1 : 0;
    const int64_t d = m > 0 ? 2 * n : n;
    const __int128 start = __int128(a) * first + b;
    int64_t q = floorDiv(start, d);
    int64_t r = int64_t(start - __int128(q) * d);

    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int64_t i = first; i < last; ++i) {
        const int64_t minor = lowMinor + q;
        if (minor >= 0 && minor < minorSize) {
            const int64_t major = lowMajor + i;
            const int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
            reinterpret_cast<QRgb*>(bits + y * stride)[x] = pixel;
        }
        r += a;
        if (r >= d) {
            r -= d;
            ++q;
        } else if (r < 0) {
            r += d;
            --q;
        }
    }
}
