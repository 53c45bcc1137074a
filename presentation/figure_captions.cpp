#include "presentation/figure_captions.h"

#include "presentation/float_text.h"

#include <cmath>
#include <cstdio>

namespace {
std::string printed(const char* format, double value, char separator)
{
    if (std::isnan(value)) return "-";
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    std::string s = buf;
    for (char& c : s)
        if (c == '.') c = separator;
    return s;
}
} // namespace

std::string decibelText(double db, char separator) { return printed("%.2f dB", db, separator); }
std::string pixelText(double px, char separator) { return printed("%.3f px", px, separator); }
std::string shareText(double share, char separator) { return printed("%.1f %%", share * 100.0, separator); }

std::string averageCaption(const std::optional<long double>& average, char separator)
{
    return average ? FloatToStr(*average, separator) : "0.0";
}
