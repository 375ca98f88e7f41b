// The Arf filter's settings as its operand carries them: the low-pass
// guide and the result's range (tags 101 to 105) and the passes in list
// order. The defaults are the operation's.
#pragma once

#include <cstdint>
#include <vector>

#include "OrvArfPass.h"
#include "OrvFieldVisitor.h"

struct OrvArfFilter {
  // The settings without the passes, which the operand writes and reads
  // itself (a pass read from tags inherits what it leaves out).
  void fields(OrvFieldVisitor &visitor) {
    visitor.f64(101, lpfSigma);
    visitor.i16(102, lpfSize);
    visitor.i16(103, blockSize);
    visitor.i16(104, minValue);
    visitor.i16(105, maxValue);
  }

  double lpfSigma = 4.0;
  std::int16_t lpfSize = -1;
  std::int16_t blockSize = 1;
  std::int16_t minValue = 0;
  std::int16_t maxValue = 4095;
  std::vector<OrvArfPass> passes;
};
