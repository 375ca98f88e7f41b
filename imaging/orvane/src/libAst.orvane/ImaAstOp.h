// What the Ast pixel kernel asks of its tables before it computes, and what
// the operation's set-up asks of its attributes: a tone table and a colour
// gain table. (The kernel over 16-bit samples is the render builder's.)
#pragma once

#include "DroskSmartPtr.h"
#include "ImaError.h"
#include "Tsc1DLut.h"

class ImaAstOp {
 public:
  // Code 13 "toneLutPtr is NULL." without a tone table, code 13
  // "colorLutPtr is NULL." without a gain table, else code 1 "no error.".
  static ImaError checkLuts(const ConstDroskSmartPtr<Tsc1DLut> &toneLut, const ConstDroskSmartPtr<Tsc1DLut> &colorLut);
  // The sentence of a failed check, or null.
  static const char *lutProblem(const ConstDroskSmartPtr<Tsc1DLut> &toneLut,
                                const ConstDroskSmartPtr<Tsc1DLut> &colorLut);
};
