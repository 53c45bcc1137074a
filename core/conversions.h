// Number <-> text conversions used for the count box and the statistic labels.
// Plain C++: the same texts come out of the window and the headless runner.
#pragma once

#include <cfloat>
#include <cstdint>
#include <string>

static_assert(LDBL_MANT_DIG == 64, "statistics need the 80-bit extended format (64-bit significand)");

// Decimal separator used by FloatToStr. '.' unless a front end
// (the window) sets the user's locale separator at start-up.
extern char DecimalSeparator;

std::string IntToStr(int32_t value);

// Optional sign and decimal digits, within 32 bits; nothing else (no blanks,
// no fraction, no exponent). Raises EConvertError quoting the text.
int32_t StrToInt(const std::string& text);

// General format, 15 significant digits: fixed notation for magnitudes from
// 1E-4 up to below 1E15, otherwise "d.dddE[-]x"; "0" for zero of either sign.
std::string FloatToStr(long double value);
