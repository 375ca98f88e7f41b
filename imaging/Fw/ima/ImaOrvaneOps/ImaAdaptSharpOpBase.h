// What the adaptive sharpening kernels share: the check of their settings
// and the Gaussian they build from sigma.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaAdaptSharpParams.h"
#include "TscKernel.h"

class ImaAdaptSharpOpBase {
 public:
  virtual ~ImaAdaptSharpOpBase();

  // Returns when the settings are valid; throws ImaError 719 with the first
  // rule broken otherwise. Nothing is asked of the noise table.
  static void checkParams(const ImaAdaptSharpParams &params);
  // 2 h + 1 taps, h = trunc(3 sigma), tap d = exp(-d^2 / (2 sigma^2))
  // computed in extended precision, divided by their sum; the same taps
  // across and down. 719 "sigma is too large." from a radius of 2^20 on.
  static ConstDroskSmartPtr<TscKernel> makeGaussianKernel(double sigma);
};
