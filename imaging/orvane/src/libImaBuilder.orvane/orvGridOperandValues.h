// The values of a matrix or kernel operand of any of the eight element
// types, as doubles: the render builder's matrices and kernels are double
// whatever the operand stores.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "OrvOperand.h"

// Calls visit(grid, index) for the operand as Grid<T>, T tried in the
// order unsigned 8, signed 8, unsigned 16, signed 16, unsigned 32, signed
// 32 bits, float, double (index 0 to 7); false when it is none of them.
template <template <class> class Grid, class Visit>
bool orvVisitGridOperand(OrvOperand *operand, Visit &&visit) {
  std::int32_t index = 0;
  bool found = false;
  const auto attempt = [&](auto sample) {
    using T = decltype(sample);
    if (!found)
      if (auto *grid = dynamic_cast<Grid<T> *>(operand)) {
        found = true;
        visit(*grid, index);
      }
    ++index;
  };
  attempt(std::uint8_t{});
  attempt(std::int8_t{});
  attempt(std::uint16_t{});
  attempt(std::int16_t{});
  attempt(std::uint32_t{});
  attempt(std::int32_t{});
  attempt(float{});
  attempt(double{});
  return found;
}

// rows x columns doubles in stored order, each element converted exactly
// by its own signedness (unsigned 32-bit values keep their full range).
// Elements the operand does not hold (no array, or a shorter one than its
// counts say) are 0 rather than read past its array. Throws bad_alloc.
template <class Grid>
std::vector<double> orvGridOperandValues(const Grid &grid) {
  const std::int64_t wanted = static_cast<std::int64_t>(std::max(grid.rows, 0)) * std::max(grid.columns, 0);
  std::vector<double> values(static_cast<std::size_t>(wanted), 0.0);
  const std::int64_t held = grid.data ? std::min<std::int64_t>(grid.count, wanted) : 0;
  for (std::int64_t i = 0; i < held; ++i) values[static_cast<std::size_t>(i)] = static_cast<double>(grid.data[i]);
  return values;
}
