// The captions of the window's figures, as its labels and the runner's long
// lines show them; the measures' own captions are their rows'
// (core/measures.h).
#pragma once

#include <optional>
#include <string>

// A figure's text with the decimal separator the window shows.
std::string withSeparator(std::string text, char decimalSeparator);

// A run average of a statistic: "0.0" before the run has one, as the
// command sets it.
std::string averageCaption(const std::optional<long double>& average, char decimalSeparator = '.');
