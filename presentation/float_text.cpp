#include "presentation/float_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
} // namespace

std::string FloatToStr(long double value, char decimalSeparator)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";

    // printf rounds the exact binary value to 15 significant digits
    // (round-half-even on ties); the exponent is the one after rounding.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14Le", value);
    std::string digits;
    const char* p = buf;
    const bool negative = *p == '-';
    for (; *p && *p != 'e'; ++p)
        if (isDigit(*p)) digits += *p;
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            out += "0";
            out += decimalSeparator;
            out.append(size_t(-exponent - 1), '0');
            out += digits;
        } else if (digits.size() <= size_t(exponent) + 1) {
            out += digits;
            out.append(size_t(exponent) + 1 - digits.size(), '0');
        } else {
            out += digits.substr(0, size_t(exponent) + 1);
            out += decimalSeparator;
            out += digits.substr(size_t(exponent) + 1);
        }
        return out;
    }
    out += digits[0];
    if (digits.size() > 1) {
        out += decimalSeparator;
        out += digits.substr(1);
    }
    out += 'E';
    out += std::to_string(exponent);
    return out;
}
