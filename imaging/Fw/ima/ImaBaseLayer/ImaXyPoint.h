// A two-dimensional point: both a point and a vector of two values, over
// one shared set of values (0 is x, 1 is y).
#pragma once

#include "ImaPoint.h"
#include "ImaXyVector.h"

class ImaXyPoint : public ImaXyVector, public ImaPoint {
 public:
  ImaXyPoint(const ImaValue &x, const ImaValue &y) : ImaValueVector(x, 2), ImaXyVector(x, y), ImaPoint(x, 2) {
    at(1) = y;
  }
  ~ImaXyPoint() override = default;
};
