// The table precision of an image element type: 0 unsigned 8-bit, 1 signed
// 16-bit, 2 signed 32-bit, 3 float, 4 double, 5 signed 8-bit, 6 unsigned
// 16-bit; 8 for every type without a table type (unsigned 32-bit, mixed,
// the error type).
#pragma once

#include <cstdint>

#include "ImaDataType.h"

constexpr std::int32_t kTscNoPrecision = 8;

std::int32_t tscFromIma(const ImaDataType &type);
