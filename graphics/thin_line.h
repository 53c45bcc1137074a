// The pixels of a 1-pixel line, written straight into an image.
#pragma once

#include <QImage>
#include <QPoint>

// Sets the pixels of the line from `from` to `to` to `pixel`: the start
// pixel is drawn, the end pixel is not, in every direction. Pixels outside
// the image are skipped; the ends may lie anywhere in the int range.
// image is a 32-bit format (RGB32 or ARGB32, premultiplied or not).
//
// One pixel per step along the major axis (x when |dx| >= |dy|). Seen from
// the end with the lower major coordinate, at step i of n the minor
// coordinate is off by floor((i + 1/2 - e) * m / n) for a minor change m > 0
// (e infinitesimal: a tie goes to the lower row) and by floor(i * m / n) for
// m <= 0. Rightward and downward lines take steps 0 .. n - 1, leftward and
// upward ones 1 .. n. This is the pixel choice of Qt's aliased cosmetic pen
// for every line of up to 200 pixels, which the panels have always shown,
// except that Qt leaves out the start rather than the end of leftward and
// upward lines; longer lines can differ from Qt's by a pixel here and there,
// Qt stepping in 16.16 fixed point and this exactly.
void drawThinLine(QImage& image, QPoint from, QPoint to, QRgb pixel);
