// The length the flow colours and the arrows scale to: chosen once for a run
// (or for all methods of a report) and kept, so that pictures of different
// passes and methods compare. A robust default: the 95th percentile of the
// motion lengths (nearest rank), at least 4 px, so a few wild vectors (the
// flow's 9,837 px on a pass whose median is 2 px) do not blank the picture;
// longer motion saturates.
#pragma once

#include "core/vector_field.h"

#include <span>
#include <vector>

constexpr double minViewScale = 4.0;

// The robust scale of one field.
double robustViewScale(const VectorField& field);
// The robust scale of several fields' samples together.
double robustViewScale(std::span<const VectorField* const> fields);

// Motion (u, v) shortened to at most `scale` long, its direction kept.
void saturateMotion(double& u, double& v, double scale);
