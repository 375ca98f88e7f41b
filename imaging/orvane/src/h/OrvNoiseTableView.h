// The noise table that an adaptive-sharpening operand is made with: rows x
// columns doubles, a vector of `rows` doubles and a name. The arrays stay
// their owner's.
#pragma once

#include <cstdint>
#include <string>

struct OrvNoiseTableView {
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  const double *table = nullptr;
  const double *vector = nullptr;
  std::string name;
};
