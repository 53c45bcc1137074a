#include "frames/frame_source.h"

#include "app/Unit1.h"

std::string frameFileName(int32_t n) { return "I (" + std::to_string(n) + ").bmp"; }

std::string frameCaption(int32_t n) { return " T (" + std::to_string(n) + ") Image "; }

void loadFrame(TImage* image, int32_t n) { image->LoadFromFile(frameFileName(n)); }

void fillColourPlanes(Plane* planeT, Plane* planeT1)
{
    TRunState& s = RunState;
    for (s.sampleY = 0; s.sampleY <= frameHeight - 1; ++s.sampleY)
        for (s.sampleX = 0; s.sampleX <= frameWidth - 1; ++s.sampleX) {
            planeT->at(s.sampleX, s.sampleY) = readPixel(Form1->Image1, s.sampleX, s.sampleY);
            planeT1->at(s.sampleX, s.sampleY) = readPixel(Form1->Image2, s.sampleX, s.sampleY);
        }
}
