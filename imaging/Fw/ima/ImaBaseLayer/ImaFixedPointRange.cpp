/*
 * Fills four words by repeating the low 16 bits of each value across the lanes.
 */
#include "ImaFixedPointRange.h"

#include "ImaMmxPacking.h"

void ImaFixedPointRange::compute(std::int32_t a, std::int32_t b, std::uint64_t out[4]) {
  out[0] = repeat16x4(0x8000);
  out[1] = repeat16x4(0x7fff - b);
  out[2] = repeat16x4(a - b - 1);
  out[3] = repeat16x4(a);
}
