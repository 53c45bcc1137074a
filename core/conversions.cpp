#include "core/conversions.h"

#include "core/exceptions.h"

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
