// The block mean of samples of type T summed in type S. Only the signed
// 16-bit form accumulated in double precision exists: the factor-2 mean,
// the one used most, sums in integers all the same.
#pragma once

#include <cstdint>

#include "ImaBlockAverageOpBase.h"

template <class T, class S>
class ImaBlockAverageOpTT : public ImaBlockAverageOpBase {
 public:
  ImaBlockAverageOpTT(const DroskSmartPtr<Ima2DImage> &source, std::int32_t factor);
  ~ImaBlockAverageOpTT() override;

  // The source's organisation at (width / f, height / f). 603 for a source
  // of another sample type, 13 for a factor below 1.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  // Each mean rounded to the nearest integer, halves away from zero. 153
  // for a factor below 1; an empty rectangle does nothing.
  void compute(ImaRectBuffer &output) override;
};

extern template class ImaBlockAverageOpTT<short, double>;
