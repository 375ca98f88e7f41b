// One correction of the area capability as its operand carries it: four
// 16-bit values, twenty doubles and one 32-bit value (tags 201 to 225).
// The fields' names are the area capability's.
#pragma once

#include <cstdint>

#include "OrvFieldVisitor.h"

struct OrvAreaDefect {
  void fields(OrvFieldVisitor &visitor) {
    for (std::int32_t i = 0; i < 4; ++i) visitor.i16(201 + i, shortValues[i]);
    for (std::int32_t i = 0; i < 20; ++i) visitor.f64(205 + i, doubleValues[i]);
    visitor.i32(225, value);
  }

  std::int16_t shortValues[4] = {};
  double doubleValues[20] = {};
  std::int32_t value = 0;
};
