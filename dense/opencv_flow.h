// Dense-flow baselines through OpenCV (its main modules video and imgproc,
// not the contrib ones), each on the luma of the frames at their own size,
// 8 bits, forward (T -> T + 1):
//   dis-ultrafast, dis-fast, dis-medium  DIS (Kroeger et al. 2016) with
//                                         OpenCV's three presets;
//   farneback  Farneback's polynomial expansion with the parameters of
//              OpenCV's own sample: pyramid scale 0.5, 3 levels, window 15,
//              3 iterations, polynomial neighbourhood 5, sigma 1.2, flags 0;
//   pyrlk      pyramidal Lucas-Kanade (OpenCV's defaults: window 21 x 21,
//              3 levels, 30 iterations or 0.01 px) tracked from the centre
//              (x + 3.5, y + 3.5) of every 8 x 8 window of Optical Flow's
//              grid, top-left corners x = 0, 7, ... while x + 8 fits the
//              frame (on CIF exactly its 50 x 41 windows).
// The dense ones leave one sample per pixel (methods/dense_field.h), the
// flow as OpenCV gives it (float, kept exactly); pyrlk one sample per
// window found, p its top-left corner and its cell the 7 x 7 step square
// as Optical Flow's, a point OpenCV lost left out (no estimate there).
// OpenCV runs on one thread (cv::setNumThreads(1), set before the first
// pass of any run: the setting is process-wide), so that methods run side by
// side do not fight over the cores and every run is the same alone or not.
#pragma once

#include "methods/method_pass.h"

#include <string>

void disUltrafastPass(WorkStore& w, const PassInput& in);
void disFastPass(WorkStore& w, const PassInput& in);
void disMediumPass(WorkStore& w, const PassInput& in);
void farnebackPass(WorkStore& w, const PassInput& in);
void pyrlkPass(WorkStore& w, const PassInput& in);

// The version of the OpenCV the program runs with, e.g. "4.6.0".
std::string openCvVersion();
