// The sizes of a table form, shared by the calls that make, read and free
// one: entries per table and grid nodes, checked against what a record can
// describe and what memory allows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "TamsorCms.h"

struct JxLutShape {
  std::size_t inputEntries = 0;
  std::size_t outputEntries = 0;
  // Grid values over all output channels.
  std::size_t gridValues = 0;
};

// False for an unknown kind, channel counts outside 1..10, fewer than two
// grid points or table entries, more than 4096 entries, or a grid of more
// than 2^24 values.
bool jxLutShape(const JxLut &lut, JxLutShape &shape);
