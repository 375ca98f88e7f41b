// The pedestal-filter settings that the Pfd and Shasta operands carry.
#pragma once

#include <cstdint>
#include <vector>

#include "OrvFieldVisitor.h"

struct PfdParams {
  // The tags of the first field; the others follow one by one.
  void fields(OrvFieldVisitor &visitor, std::int32_t first = 101) {
    visitor.i32(first, nLevels);
    visitor.i32(first + 1, minPyramidDimension);
    visitor.f64(first + 2, pedestalSigma);
    visitor.i32Array(first + 3, gradientThresholdVec);
    visitor.f64(first + 4, residualThresholdFactor);
    visitor.i32(first + 5, controlSignalThreshold);
    visitor.f64(first + 6, controlSignalGain);
    visitor.i32(first + 7, nBaseFilterPasses);
  }

  std::int32_t nLevels = 0;
  std::int32_t minPyramidDimension = 0;
  double pedestalSigma = 0;
  std::vector<std::int32_t> gradientThresholdVec;
  double residualThresholdFactor = 0;
  std::int32_t controlSignalThreshold = 0;
  double controlSignalGain = 0;
  std::int32_t nBaseFilterPasses = 0;
};
