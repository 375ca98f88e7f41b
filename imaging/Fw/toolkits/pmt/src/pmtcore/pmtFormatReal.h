// A real number in general notation with six significant digits, as a
// stream with default settings writes it ("%g"): 3.14159, 0.5, 1e+20,
// 1.5e-07, inf, nan. The digits come from the exact binary value, rounded
// half to even, by our own arithmetic, so both builds write the same text.
#pragma once

#include <string>

std::string pmtFormatReal(double value);
