// The captions of the window's figures, as its labels and the runner's long
// lines show them.
#pragma once

#include <optional>
#include <string>

// "31.42 dB", "inf dB", "0.412 px", "2.5 %"; "-" for no value (NaN).
std::string decibelText(double db, char decimalSeparator = '.');
std::string pixelText(double px, char decimalSeparator = '.');
std::string shareText(double share, char decimalSeparator = '.');

// A run average of a statistic: "0.0" before the run has one, as the
// command sets it.
std::string averageCaption(const std::optional<long double>& average, char decimalSeparator = '.');
