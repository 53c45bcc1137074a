// The vector panel below Image1 and the statistics of a pass. The current
// sample is (RunState.sampleX, sampleY) and its match RunState.matchPos.
#pragma once

#include <QImage>
#include <QPoint>

// Offset of the panel's top edge below the top of Image1.
constexpr int panelOffsetY = 293;

// Form client point of the plane point (x, y), from Image1's position now.
QPoint panelPoint(int x, int y);

// Repaints the form (wiping the last pass's vectors), sets the blue 1-pixel
// pen and draws the empty panel.
void clearVectorPanel();

// A 1-pixel line from the pen position to the panel point of (x, y), then a
// 3-pixel dot there.
void drawVector(int x, int y);

// frameDistance += |sample - matchPos| (extended precision, stored as float).
void addVectorLength();

// City-block length at most 2: center, otherwise noncenter.
void classifyVector();

// The end of an NTSS or TSS sample: when matchPos moved off the sample, the
// vector to it and its length; for every sample its class.
void finishPixelSearchSample();

// Label9/Label15 from the pass's counts, and the run totals grow by them.
void showFrameStatistics();

// The panel as the window shows it: 352 x 288, the blue frame, the lines and
// dots of the last pass on the form colour.
QImage panelSnapshot();
