// The statistic captions' number text: extended quotients as the window has
// always shown them.
#pragma once

#include <cfloat>
#include <string>

static_assert(LDBL_MANT_DIG == 64, "statistics need the 80-bit extended format (64-bit significand)");

// General format, 15 significant digits: fixed notation for magnitudes from
// 1E-4 up to below 1E15, otherwise "d.dddE[-]x"; "0" for zero of either sign.
// decimalSeparator: '.', or the user's where the window shows it.
std::string FloatToStr(long double value, char decimalSeparator = '.');
