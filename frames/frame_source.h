// Frame files and their pixels: names, captions, loading into the image
// controls, and reading the pixels back as packed colours.
#pragma once

#include "platform/forms.h"
#include "store/run_state.h"

#include <string>

// "I (n).bmp", relative to the current folder.
std::string frameFileName(int32_t n);

// " T (n) Image ", the caption of the control that shows frame n.
std::string frameCaption(int32_t n);

// Packed colour of pixel (x, y) of the picture in image; -1 outside it.
inline TColor readPixel(TImage* image, int x, int y) { return image->Picture()->Bitmap()->Pixel(x, y); }

// Row y of a picture as a pass reads it: its pixels (0xAARRGGBB) and how
// many of them fall within the frame's 352 columns; the cells after those,
// and every cell of a row below the picture, read -1.
struct PictureRow {
    const QRgb* pixels;
    int inside;
};
PictureRow pictureRow(const TBitmap& bitmap, int y);

// The 352 packed colours of row y of the picture in image, -1 beyond it:
// exactly what readPixel gives for (0, y) .. (351, y), a row at a time,
// because a call per pixel costs more than the rest of a pass.
void readPixelRow(TImage* image, int y, int32_t* out);

// Loads frame n into image; raises an error naming the file on failure and
// leaves the control's picture as it was. Frame n + 1 is then decoded ahead.
void loadFrame(TImage* image, int32_t n);

// The frame steps that begin a pass: frame k into Image1, then frame k + 1
// into Image2; and, once the planes are filled, the two captions.
void loadFramePair(int32_t k);
void captionFramePair(int32_t k);

// Fills planeT from Image1 and planeT1 from Image2, one sweep over all cells
// with the RunState loop variables, the left image read first.
void fillColourPlanes(Plane* planeT, Plane* planeT1);
