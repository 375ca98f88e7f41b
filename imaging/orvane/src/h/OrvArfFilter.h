// The Arf filter's settings as its operand carries them: a double, four
// 16-bit values (tags 101 to 105) and the passes in list order.
#pragma once

#include <cstdint>
#include <vector>

#include "OrvArfPass.h"
#include "OrvRecordList.h"

struct OrvArfFilter {
  void fields(OrvFieldVisitor &visitor) {
    visitor.f64(101, value);
    for (std::int32_t i = 0; i < 4; ++i) visitor.i16(102 + i, shortValues[i]);
    orvRecordListFields(visitor, passes, 201);
  }

  double value = 0;
  std::int16_t shortValues[4] = {};
  std::vector<OrvArfPass> passes;
};
