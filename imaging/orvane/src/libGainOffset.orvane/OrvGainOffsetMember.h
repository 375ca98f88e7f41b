// The names of the gain and offset capability, from which its classes build
// their texts.
#pragma once

#include "OrvGainOffsetOperand.h"
#include "OrvGainOffsetParams.h"

struct OrvGainOffsetMember {
  using Params = OrvGainOffsetParams;
  using Operand = OrvGainOffsetOperand;
  static constexpr const char *word = "GainOffset";
  // The folder and file word, and the pack's and operand's name.
  static constexpr const char *folder = "gainOffset";
  static constexpr const char *cacheKey = "gainOffsetKey";
  // Whether the parameter file's dump names the object's address.
  static constexpr bool addressInDump = true;
};
