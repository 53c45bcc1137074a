// The frame pass of each method, called by its tick handler while the count
// in Edit1 is above frameIndex. Each ends by advancing frameIndex; a pass
// that fails on the way leaves it where it was.
#pragma once

#include <cstdint>

void ntssFramePass();
void tssFramePass();
void fullSearchFramePass();
void opticalFlowFramePass();

// The search of one sample (RunState.sampleX, sampleY), on planes already
// filled: NTSS on currentPlane/nextPlane, TSS on the two TSS planes with frame
// T chosen by mode, Full Search on fullCurrentPlane/fullNextPlane. Each draws
// and classifies the sample's vector.
void ntssSearchSample();
void tssSearchSample(int32_t mode);
void fullSearchSample();

// TSS: searches the whole grid on the two TSS planes and shows the statistics.
void tssSearchFrame(int32_t mode);

// Optical Flow: luminance of one pixel's bytes (0..254).
int32_t pixelLuminance(uint32_t r, uint32_t g, uint32_t b);
// Optical Flow: the difference planes from currentPlane/nextPlane, then the
// window at (sampleX, sampleY) solved and drawn.
void opticalFlowDifferences();
void opticalFlowWindow();
