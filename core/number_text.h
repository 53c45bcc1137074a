// Every figure the program writes as text, in one family (but the
// statistics' captions, presentation/float_text.h, which keep the window's
// own rule). "-" stands for no value wherever people read the figure; the
// CSV leaves its cell empty.
#pragma once

#include <optional>
#include <string>

// To a fixed number of decimals, multiplied by factor first (100 for a
// share in %): "31.42", "inf", "-inf"; "-" for none or NaN.
std::string fixedText(double value, int decimals, double factor = 1);
std::string fixedText(const std::optional<double>& value, int decimals, double factor = 1);
// The same with a unit after it ("31.42 dB", "inf dB"); "-" alone for no value.
std::string fixedText(double value, int decimals, const char* unit, double factor = 1);

// A number as the CSV and the report write it: the shortest text that reads
// back as the same double, with '.'; "inf" / "-inf" for infinities and the
// empty text for NaN (no value).
std::string formatMetric(double value);
std::string formatMetric(const std::optional<double>& value);

// A precision as a fraction of a pixel: "1", "1/2", "1/4"; 0: "float" (continuous).
std::string precisionText(int precision);
