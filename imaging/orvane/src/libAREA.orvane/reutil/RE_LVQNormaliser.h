// The normaliser of the LVQ prototypes: the feature offset and scale (first
// and second array) and three arrays the trainer stores with them.
#pragma once

#include <cstdint>

#include "RE_RealImage.h"

class RE_LVQNormaliser {
 public:
  static constexpr int kArrayCount = 5;

  const RE_RealImage *offset() const { return arrays[0].get(); }
  const RE_RealImage *scale() const { return arrays[1].get(); }

  RE_RealImageRef arrays[kArrayCount];
  // The feature count: the last column of the offset array.
  std::int32_t featureCount = 0;
};
