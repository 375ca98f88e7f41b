// The handle of a shared array of doubles: copies share the body, and
// writes through one handle are seen through all. Positions are not
// checked (debug builds assert them).
#pragma once

#include <cassert>
#include <cstdint>

#include "DroskSmartPtr.h"
#include "IemLinearArrayData.h"

class IemLinearArray {
 public:
  IemLinearArray(std::int32_t size, double initial);
  IemLinearArray(const IemLinearArray &other) = default;
  IemLinearArray &operator=(const IemLinearArray &other) = default;
  virtual ~IemLinearArray();

  std::int32_t getSize() const { return static_cast<std::int32_t>(body->values.size()); }
  double get(std::int32_t i) const { return at(i); }
  double &at(std::int32_t i) const {
    assert(i >= 0 && i < getSize());
    return body->values[static_cast<std::size_t>(i)];
  }
  IemLinearArray &fill(double x) {
    body->fill(x);
    return *this;
  }

 private:
  DroskSmartPtr<IemLinearArrayData> body;
};
