#include "orvImaRedEyeBlurKernel.h"

#include <cstdlib>

ConstDroskSmartPtr<TscKernel> orvImaRedEyeBlurKernel() {
  double weights[5 * 5];
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      const int ring = 5 - std::abs(r - 2) - std::abs(c - 2);
      weights[r * 5 + c] = static_cast<double>(ring * ring);
    }
  ConstDroskSmartPtr<TscKernel> kernel = TscKernel::makeKernel(5, 5, weights, 0.00001);
  // Nobody else holds the new kernel yet: scaling it in place is safe.
  const_cast<TscKernel &>(*kernel).normalize();
  return kernel;
}
