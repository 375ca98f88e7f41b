// The settings of the Arf filter: the low-pass guide (its Gaussian and the
// block size it is computed on), the range of the result, and the
// directional passes applied in list order. The text form is the one the
// graph's text save format carries for the "params" attribute.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <vector>

#include "ImaArfPass.h"

struct ImaArfParams {
  // Six passes: left to right, top to bottom, bottom to top, right to left
  // at full strength, then top to bottom and bottom to top with a high
  // gradient threshold of 20 and maxBlurring 0.8.
  ImaArfParams();

  double lpfSigma = 4.0;
  std::int16_t lpfSize = -1;
  std::int16_t blockSize = 1;
  std::int16_t minValue = 0;
  std::int16_t maxValue = 4095;
  std::vector<ImaArfPass> passes;
};

bool operator==(const ImaArfPass &a, const ImaArfPass &b);
bool operator==(const ImaArfParams &a, const ImaArfParams &b);

// "# ImaArfParams:", one "name = value" line per field, "nPasses = <n>",
// then per pass "# Pass #<k>:" and eight "pass<k>.<field> = value" lines.
std::ostream &operator<<(std::ostream &stream, const ImaArfParams &params);
// Reads that form line by line: the pass list starts empty, the record's
// own fields keep their values unless a line sets them, and a pass inherits
// every field its lines do not set from the pass before it. The reading
// stops quietly at the first line it cannot use, keeping what was read,
// and right after the last declared pass's "minBlurring" line.
std::istream &operator>>(std::istream &stream, ImaArfParams &params);
