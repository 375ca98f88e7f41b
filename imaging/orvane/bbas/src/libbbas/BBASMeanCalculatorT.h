// Window sums in 32-bit integers, for the box mean of the noise belief.
#pragma once

#include "BBASWindowSumsT.h"

template <class T>
class BBASMeanCalculatorT : public BBASWindowSumsT<T, std::int32_t, false> {
 public:
  BBASMeanCalculatorT(const IemTPlane<T> &padded, std::int32_t h, std::int32_t w)
      : BBASWindowSumsT<T, std::int32_t, false>(padded, h, w), count(h * w) {}

  std::int32_t windowCount() const { return count; }

 private:
  std::int32_t count;
};
