// The statistics of the pixel searches and block searches, in the window's
// exact arithmetic: float storage, extended (80-bit) intermediates.
#pragma once

#include "core/vector_field.h"
#include "store/work_store.h"

// The statistics a method that keeps them shows after a pass, as extended
// quotients (the labels write them with FloatToStr).
struct PassStatistics {
    long double searchFrequency;  // search points per sample ("Search frequency")
    long double distancePerFrame; // length of the drawn vectors per sample, summed in float ("Distance per frame")
};

// The statistic "Distance per frame" sums the lengths of the drawn vectors
// in float: frameDistance += |p - q| (extended precision, stored as float).
// The measures' mean motion (PassMetrics::meanMotion) is another figure:
// every sample's motion, in double.
void addDrawnDistance(RunTotals& s, const FieldSample& sample);

// City-block length of q - p at most 2: center, otherwise noncenter.
void classifyVector(RunTotals& s, const FieldSample& sample);

// The pass's quotients of search points and distance by the sample count;
// the run totals grow by them.
PassStatistics frameStatistics(RunTotals& s);
