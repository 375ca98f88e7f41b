// A vector of two values: 0 is x, 1 is y.
#pragma once

#include "ImaValueVector.h"

class ImaXyVector : public virtual ImaValueVector {
 public:
  ImaXyVector(const ImaValue &x, const ImaValue &y) : ImaValueVector(x, 2) { at(1) = y; }
  ~ImaXyVector() override = default;
};
