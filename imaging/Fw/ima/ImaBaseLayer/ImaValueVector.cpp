/*
 * Stores a fixed, non-empty list of values and checks the index on every at() call before touching
 * the storage.
 */
#include "ImaValueVector.h"

#include <string>

#include "ImaError.h"

ImaValueVector::ImaValueVector(const ImaValue &initial, std::uint32_t count) {
  if (count == 0) throw ImaError(13, "Value vector size must be greater than zero", "ImaValueVector", __LINE__);
  values.assign(count, initial);
}

ImaValueVector::~ImaValueVector() = default;

// Valid indexes run from 0 to getCount() - 1. Both at() overloads rely on this check, because
// operator[] on the vector makes none of its own.
void ImaValueVector::checkIndex(std::uint32_t i) const {
  if (i >= getCount())
    throw ImaError(7,
                   "index value " + std::to_string(i) + " into vector containing " + std::to_string(getCount()) +
                       " elements",
                   "ImaValueVector", __LINE__);
}

ImaValue &ImaValueVector::at(std::uint32_t i) {
  checkIndex(i);
  return values[i];
}

const ImaValue &ImaValueVector::at(std::uint32_t i) const {
  checkIndex(i);
  return values[i];
}
