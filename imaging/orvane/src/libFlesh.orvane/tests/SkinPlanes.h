// Small planes written as rows of numbers, for the skin region suites.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "IemTPlane.h"

namespace skin_planes {

// The first row fixes the column count, so at least one row is needed and no later row may be
// longer. Values are cast to T: -5.7 stays fractional in a float plane but becomes -5 in a short
// one.
template <class T>
IemTPlane<T> planeOf(std::initializer_list<std::initializer_list<double>> rows) {
  IemTPlane<T> plane(static_cast<std::int32_t>(rows.size()), static_cast<std::int32_t>(rows.begin()->size()));
  std::int32_t i = 0;
  for (const auto &row : rows) {
    std::int32_t j = 0;
    for (const double v : row) plane.getRow(i)[j++] = static_cast<T>(v);
    ++i;
  }
  return plane;
}

template <class T>
IemTPlane<T> filled(std::int32_t rows, std::int32_t cols, T value) {
  IemTPlane<T> plane(rows, cols);
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < cols; ++j) plane.getRow(i)[j] = value;
  return plane;
}

// Widening to double lets planes of different pixel types be compared with the same nested
// vectors; every short or float value converts exactly.
template <class T>
std::vector<std::vector<double>> valuesOf(const IemTPlane<T> &plane) {
  std::vector<std::vector<double>> rows(static_cast<std::size_t>(plane.getRows()));
  for (std::int32_t i = 0; i < plane.getRows(); ++i)
    for (std::int32_t j = 0; j < plane.getCols(); ++j) rows[static_cast<std::size_t>(i)].push_back(plane.getRow(i)[j]);
  return rows;
}

}  // namespace skin_planes
