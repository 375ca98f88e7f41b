// Planes from lists of values and back, for tests that compare whole
// planes.
#pragma once

#include <cstdint>
#include <vector>

#include "IemTPlane.h"

namespace iem_testing {

// Row-major values stored by the element rule.
template <class T>
IemTPlane<T> planeOf(std::int32_t rows, std::int32_t cols, const std::vector<double> &values) {
  IemTPlane<T> plane(rows, cols);
  for (std::int32_t i = 0; i < rows * cols; ++i) plane.setValue(i / cols, i % cols, values[static_cast<std::size_t>(i)]);
  return plane;
}

inline std::vector<double> valuesOf(const IemPlane &plane) {
  std::vector<double> values;
  for (std::int32_t r = 0; r < plane.getRows(); ++r)
    for (std::int32_t c = 0; c < plane.getCols(); ++c) values.push_back(plane.getValue(r, c));
  return values;
}

}  // namespace iem_testing
