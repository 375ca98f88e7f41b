// The counted body of a linear array: an owned array of doubles.
#pragma once

#include <cstdint>
#include <vector>

#include "DroskMutex.h"
#include "DroskRefCount.h"

class IemLinearArrayData : public DroskRefCount<DroskMutex> {
 public:
  // `size` elements equal to `value`; a negative size fails as an
  // allocation of impossible length.
  IemLinearArrayData(std::int32_t size, double value);
  virtual ~IemLinearArrayData();

  void fill(double value);

  std::vector<double> values;
};
