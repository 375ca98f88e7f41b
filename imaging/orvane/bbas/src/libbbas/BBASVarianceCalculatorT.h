// Window sums and sums of squares in double precision, from which the
// caller forms each pixel's local mean and variance.
#pragma once

#include "BBASWindowSumsT.h"

template <class T>
class BBASVarianceCalculatorT : public BBASWindowSumsT<T, double, true> {
 public:
  BBASVarianceCalculatorT(const IemTPlane<T> &padded, std::int32_t h, std::int32_t w)
      : BBASWindowSumsT<T, double, true>(padded, h, w), count(static_cast<double>(h) * static_cast<double>(w)) {}

  double windowCount() const { return count; }

 private:
  double count;
};
