// A fixed number of values, at least one: the coordinates of a point or the
// components of a vector.
#pragma once

#include <cstdint>
#include <vector>

#include "ImaValue.h"

class ImaValueVector {
 public:
  // `count` copies of `initial`; ImaError 13 for a count of 0.
  ImaValueVector(const ImaValue &initial, std::uint32_t count);
  ImaValueVector(const ImaValueVector &other) = default;
  ImaValueVector &operator=(const ImaValueVector &other) = default;
  virtual ~ImaValueVector();

  std::uint32_t getCount() const { return static_cast<std::uint32_t>(values.size()); }
  // ImaError 7 for an index beyond the vector.
  ImaValue &at(std::uint32_t i);
  const ImaValue &at(std::uint32_t i) const;

 private:
  void checkIndex(std::uint32_t i) const;

  std::vector<ImaValue> values;
};
