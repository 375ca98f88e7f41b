// One pass of the Arf filter as its operand carries it: the pass direction,
// then 16-bit and double values in the order of their tags (201 to 208).
// The values' names are the Arf capability's.
#pragma once

#include <cstdint>

#include "OrvFieldVisitor.h"

struct OrvArfPass {
  void fields(OrvFieldVisitor &visitor) {
    visitor.i32(201, direction);
    visitor.i16(202, shortValues[0]);
    visitor.f64(203, doubleValues[0]);
    visitor.i16(204, shortValues[1]);
    visitor.i16(205, shortValues[2]);
    visitor.i16(206, shortValues[3]);
    visitor.f64(207, doubleValues[1]);
    visitor.f64(208, doubleValues[2]);
  }

  std::int32_t direction = 0;
  std::int16_t shortValues[4] = {};
  double doubleValues[3] = {};
};
