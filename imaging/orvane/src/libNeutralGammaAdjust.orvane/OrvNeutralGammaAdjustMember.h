// The names of the neutral gamma adjustment capability, from which its classes build
// their texts.
#pragma once

#include "OrvNeutralGammaAdjustOperand.h"
#include "OrvNeutralGammaAdjustParams.h"

struct OrvNeutralGammaAdjustMember {
  using Params = OrvNeutralGammaAdjustParams;
  using Operand = OrvNeutralGammaAdjustOperand;
  static constexpr const char *word = "NeutralGammaAdjust";
  // The folder and file word, and the pack's and operand's name.
  static constexpr const char *folder = "neutralGammaAdjust";
  static constexpr const char *cacheKey = "neutralGammaAdjustKey";
  // Whether the parameter file's dump names the object's address.
  static constexpr bool addressInDump = true;
};
