// A position: a value vector read as coordinates. The vector is a virtual
// base, so a two-dimensional point that is also a two-dimensional vector
// holds one set of values.
#pragma once

#include "ImaValueVector.h"

class ImaPoint : public virtual ImaValueVector {
 public:
  ImaPoint(const ImaValue &initial, std::uint32_t count) : ImaValueVector(initial, count) {}
  ~ImaPoint() override = default;
};
