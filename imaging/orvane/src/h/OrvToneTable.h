// The tone table that several operands carry: its length (tag 3) and its
// signed 16-bit values (tag 4), owned by the operand.
#pragma once

#include <cstdint>
#include <vector>

#include "OrvError.h"
#include "OrvFieldVisitor.h"

struct OrvToneTable {
  // 105 "Lut size is less than 1 or LUT is NULL." for no table or a size
  // below 1 (the table is left as it was).
  OrvErrorPtr set(std::int32_t size, const std::int16_t *table, const char *function);
  // As set, and a failed allocation leaves no table: 202 "Failed in 'new'.
  // Caught exception." in the name of `allocating`.
  OrvErrorPtr setOwned(std::int32_t size, const std::int16_t *table, const char *function, const char *allocating);
  void fields(OrvFieldVisitor &visitor) {
    visitor.i32(3, lutSize);
    visitor.i16Array(4, toneLut);
  }
  bool agrees() const { return static_cast<std::size_t>(lutSize < 0 ? 0 : lutSize) == toneLut.size(); }

  std::int32_t lutSize = 0;
  std::vector<std::int16_t> toneLut;
};
