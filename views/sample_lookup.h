// Values on hover: which sample a point of a panel belongs to, and its text.
#pragma once

#include "core/vector_field.h"

#include <optional>
#include <string>
#include <utility>

// The slot (VectorField::sampleSlots) of the sample whose cell contains (x, y)
// (the one whose point is nearest when cells overlap), else of the sample
// whose point p is nearest (the first in visiting order on a tie); -1 for an
// empty field.
int nearestSample(const VectorField& field, int x, int y);

// The tooltip of the sample at slot `index`: its point and match, its motion T -> T + 1
// (dx, dy) and length, its cost and search points where the method keeps
// them, and with a truth (u, v) for p the truth and the end-point error
// |(dx, dy) - (u, v)|. Lengths and the truth with two decimals; a dense
// flow's match and motion to a thousandth of a pixel. Empty for a slot
// without a sample.
std::string describeSample(const VectorField& field, int index,
                           std::optional<std::pair<double, double>> truth = std::nullopt);
