// A look-up table of element type T (signed 16-bit: short, 32-bit:
// std::int32_t, double) with the counts, first input value and entries of
// any table, curve by curve, in owned curves. Into integers: narrower
// integers widened, wider ones kept to their low bits, floating values
// truncated toward zero (held to T's range; not-a-number gives 0). Into
// doubles: every value as it is. No table gives no table.
#pragma once

#include "DroskSmartPtr.h"
#include "Tsc1DLut.h"

template <class T>
ConstDroskSmartPtr<Tsc1DLut> convertTsc1DLut(const ConstDroskSmartPtr<Tsc1DLut> &source);
