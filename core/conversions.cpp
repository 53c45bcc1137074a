#include "core/conversions.h"

#include "core/exceptions.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

char DecimalSeparator = '.';

std::string IntToStr(int32_t value) { return std::to_string(value); }

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

[[noreturn]] void notA(const char* what, const std::string& text)
{
    throw EConvertError("'" + text + "' is not a valid " + what + " value");
}

} // namespace

int32_t StrToInt(const std::string& text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) notA("integer", text);
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i])) notA("integer", text);
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > int64_t(INT32_MAX) + 1) notA("integer", text);
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) notA("integer", text);
    return int32_t(value);
}

std::string FloatToStr(long double value)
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
            out += DecimalSeparator;
            out.append(size_t(-exponent - 1), '0');
            out += digits;
        } else if (digits.size() <= size_t(exponent) + 1) {
            out += digits;
            out.append(size_t(exponent) + 1 - digits.size(), '0');
        } else {
            out += digits.substr(0, size_t(exponent) + 1);
            out += DecimalSeparator;
            out += digits.substr(size_t(exponent) + 1);
        }
        return out;
    }
    out += digits[0];
    if (digits.size() > 1) {
        out += DecimalSeparator;
        out += digits.substr(1);
    }
    out += "E" + std::to_string(exponent);
    return out;
}
