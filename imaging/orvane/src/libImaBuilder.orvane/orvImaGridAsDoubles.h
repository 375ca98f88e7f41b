// The values of a matrix or kernel operand of any of the eight element
// types as doubles, in stored order, each converted exactly (unsigned
// 32-bit values keep their full range: 4294967295 stays 4294967295.0).
// The types are tried in the order unsigned char, char, unsigned short,
// short, unsigned long, long, float, double.
#pragma once

#include <cstdint>
#include <memory>

#include "OrvError.h"
#include "OrvOperand.h"

struct OrvImaGridValues {
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  // rows x columns values; none for an empty operand.
  std::unique_ptr<double[]> values;
};

// 102 "unknown matrix data type" for none of the eight types; 102 for an
// operand whose values do not fill its size; 202 when a buffer cannot be
// had.
OrvErrorPtr orvImaMatrixAsDoubles(OrvOperand &operand, OrvImaGridValues &out);
// The same for kernels ("unknown kernel data type").
OrvErrorPtr orvImaKernelAsDoubles(OrvOperand &operand, OrvImaGridValues &out);
