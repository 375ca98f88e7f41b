/*
 * Fills and refills the array of doubles, rejecting a negative size before the vector is built.
 */
#include "IemLinearArrayData.h"

#include <algorithm>
#include <new>

namespace iem_linear_array_data {

std::size_t checkedSize(std::int32_t size) {
  // Without this test, -1 would convert to the largest std::size_t value.
  if (size < 0) throw std::bad_array_new_length();
  return static_cast<std::size_t>(size);
}

}  // namespace iem_linear_array_data

IemLinearArrayData::IemLinearArrayData(std::int32_t size, double value)
    : values(iem_linear_array_data::checkedSize(size), value) {}

IemLinearArrayData::~IemLinearArrayData() = default;

void IemLinearArrayData::fill(double value) { std::fill(values.begin(), values.end(), value); }
