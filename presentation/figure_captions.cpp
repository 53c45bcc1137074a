#include "presentation/figure_captions.h"

#include "core/number_text.h"
#include "presentation/float_text.h"

namespace {
std::string withSeparator(std::string text, char separator)
{
    for (char& c : text)
        if (c == '.') c = separator;
    return text;
}
} // namespace

std::string decibelText(double db, char separator) { return withSeparator(fixedText(db, 2, " dB"), separator); }
std::string pixelText(double px, char separator) { return withSeparator(fixedText(px, 3, " px"), separator); }
std::string shareText(double share, char separator)
{
    return withSeparator(fixedText(share, 1, " %", 100), separator);
}

std::string averageCaption(const std::optional<long double>& average, char separator)
{
    return average ? FloatToStr(*average, separator) : "0.0";
}
