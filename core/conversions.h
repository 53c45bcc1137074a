// The count box's rule for numbers in text: what the window reads from its
// count box and the runner from --count, parsed by the same function.
#pragma once

#include <cstdint>
#include <string>

std::string IntToStr(int32_t value);

// Optional sign and decimal digits, within 32 bits; nothing else (no blanks,
// no fraction, no exponent). Raises EConvertError quoting the text.
int32_t StrToInt(const std::string& text);
