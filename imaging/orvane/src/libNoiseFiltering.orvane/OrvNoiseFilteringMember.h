// The names of the noise filtering capability, from which its classes build
// their texts.
#pragma once

#include "OrvNoiseFilteringOperand.h"
#include "OrvNoiseFilteringParams.h"

struct OrvNoiseFilteringMember {
  using Params = OrvNoiseFilteringParams;
  using Operand = OrvNoiseFilteringOperand;
  static constexpr const char *word = "NoiseFiltering";
  // The folder and file word, and the pack's and operand's name.
  static constexpr const char *folder = "noiseFiltering";
  static constexpr const char *cacheKey = "noiseFilteringKey";
  // Whether the parameter file's dump names the object's address.
  static constexpr bool addressInDump = true;
};
