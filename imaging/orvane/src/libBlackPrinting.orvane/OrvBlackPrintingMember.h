// The names of the black printing capability, from which its classes build
// their texts.
#pragma once

#include "OrvBlackPrintingOperand.h"
#include "OrvBlackPrintingParams.h"

struct OrvBlackPrintingMember {
  using Params = OrvBlackPrintingParams;
  using Operand = OrvBlackPrintingOperand;
  static constexpr const char *word = "BlackPrinting";
  // The folder and file word, and the pack's and operand's name.
  static constexpr const char *folder = "blackPrinting";
  static constexpr const char *cacheKey = "blackPrintingKey";
  // Whether the parameter file's dump names the object's address.
  static constexpr bool addressInDump = false;
};
