// A kernel held as its full width x height array. Text form:
// "TscGeneralKernel[w=2, h=2, k={1,0,0,1}]".
#pragma once

#include <cstdint>

#include "TscKernel.h"

class TscGeneralKernel : public TscKernel {
 public:
  // TscError for missing coefficients or a zero size.
  TscGeneralKernel(std::int32_t width, std::int32_t height, const double *values);
  ~TscGeneralKernel() override;

  void normalize() override;
  bool isSeparable() const override { return false; }
  std::ostream &print(std::ostream &stream) const override;
  std::istream &read(std::istream &stream) override;

 protected:
  // Never needed: the array always exists.
  double *computeKernel() const override { return nullptr; }
};
