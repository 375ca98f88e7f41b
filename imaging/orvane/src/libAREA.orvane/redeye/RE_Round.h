// The red-eye engine's rounding to the nearest whole number, halves away
// from zero.
#pragma once

#include <cstdint>

std::int64_t RE_Round(double x);
