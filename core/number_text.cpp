/*
 * Turns figures into text in two ways: rounded to fixed decimals for people, or as the shortest
 * exact form for data files. NaN and infinity are handled before any formatting, and the optional
 * overloads treat no value as they treat NaN.
 */
#include "core/number_text.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

std::string fixedText(double value, int decimals, double factor)
{
    if (std::isnan(value)) return "-";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // The factor applies before rounding: 0.256 with factor 100 and 1 decimal gives "25.6".
    return fmt::format("{:.{}f}", value * factor, decimals);
}

std::string fixedText(const std::optional<double>& value, int decimals, double factor)
{
    return value ? fixedText(*value, decimals, factor) : "-";
}

std::string fixedText(double value, int decimals, const char* unit, double factor)
{
    if (std::isnan(value)) return "-";
    return fixedText(value, decimals, factor) + unit;
}

std::string formatMetric(double value)
{
    if (std::isnan(value)) return "";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // std::to_chars chooses fixed or exponent notation, whichever is shorter.
    char buf[32];
    // No terminating zero is written, so r.ptr marks the end; the shortest form of a double fits
    // in 32 characters.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string formatMetric(const std::optional<double>& value) { return value ? formatMetric(*value) : ""; }

std::string precisionText(int precision)
{
    if (precision == 0) return "float"; // a dense flow's continuous vectors
    return precision > 1 ? fmt::format("1/{}", precision) : "1";
}
