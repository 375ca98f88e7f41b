// An operand's tone table as the one-curve 16-bit look-up table its
// operation takes: a copy of every entry, first input value 0. A table
// without entries gives a table without entries, which the kernels refuse
// at render time.
#pragma once

#include "DroskSmartPtr.h"
#include "OrvToneTable.h"
#include "Tsc1DLut.h"

ConstDroskSmartPtr<Tsc1DLut> orvToneTableLut(const OrvToneTable &table);
