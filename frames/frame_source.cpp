#include "frames/frame_source.h"

#include "app/Unit1.h"

#include <algorithm>

std::string frameFileName(int32_t n) { return "I (" + std::to_string(n) + ").bmp"; }

std::string frameCaption(int32_t n) { return " T (" + std::to_string(n) + ") Image "; }

void loadFrame(TImage* image, int32_t n)
{
    image->LoadFromFile(frameFileName(n));
    // Passes read the frames in order: frame n + 1 is the next one asked for.
    TPicture::LoadAhead(frameFileName(n + 1));
}

void loadFramePair(int32_t k)
{
    loadFrame(Form1->Image1, k);
    loadFrame(Form1->Image2, k + 1);
}

void captionFramePair(int32_t k)
{
    Form1->Label5->SetCaption(frameCaption(k));
    Form1->Label6->SetCaption(frameCaption(k + 1));
}

PictureRow pictureRow(const TBitmap& bitmap, int y)
{
    const QRgb* line = bitmap.ScanLine(y);
    return {line, line ? std::min(bitmap.Width(), frameWidth) : 0};
}

void readPixelRow(TImage* image, int y, int32_t* out)
{
    const PictureRow row = pictureRow(*image->Picture()->Bitmap(), y);
    for (int x = 0; x < row.inside; ++x) out[x] = fromQRgb(row.pixels[x]);
    for (int x = row.inside; x < frameWidth; ++x) out[x] = -1;
}

void fillColourPlanes(Plane* planeT, Plane* planeT1)
{
    // Row by row, the same cells and values as the sweep of readPixel over
    // (sampleX, sampleY); the loop variables end where that sweep leaves them.
    TRunState& s = RunState;
    for (s.sampleY = 0; s.sampleY <= frameHeight - 1; ++s.sampleY) {
        readPixelRow(Form1->Image1, s.sampleY, &planeT->at(0, s.sampleY));
        readPixelRow(Form1->Image2, s.sampleY, &planeT1->at(0, s.sampleY));
    }
    s.sampleX = frameWidth;
}
