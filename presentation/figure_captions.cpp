#include "presentation/figure_captions.h"

#include "presentation/float_text.h"

std::string withSeparator(std::string text, char separator)
{
    if (separator != '.')
        for (char& c : text)
            if (c == '.') c = separator;
    return text;
}

std::string averageCaption(const std::optional<long double>& average, char separator)
{
    return average ? FloatToStr(*average, separator) : "0.0";
}
