// The figures of a pass from its field and its quality, as --metrics, the
// window's quality labels and the report all show them.
#pragma once

#include "core/pass_metrics.h"
#include "core/quality.h"
#include "core/vector_field.h"

#include <string>

// points: the mean of the samples' search points, none when the method does
// not count them; meanMotion: the mean Euclidean length of the motion over
// all samples, in double.
PassMetrics summarisePass(const std::string& method, const VectorField& field, const PassQuality& quality,
                          double ms);
