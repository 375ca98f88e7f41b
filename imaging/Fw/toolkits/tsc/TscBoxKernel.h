// A separable kernel whose coefficients all equal v / (width x height), v
// being its value (the sum of its coefficients). Text form:
// "TscBoxKernel[w=3, h=3, v=9]".
#pragma once

#include <cstdint>

#include "TscSeparableKernel.h"

class TscBoxKernel : public TscSeparableKernel {
 public:
  TscBoxKernel(std::int32_t width, std::int32_t height, double value);
  ~TscBoxKernel() override;

  std::ostream &print(std::ostream &stream) const override;
  std::istream &read(std::istream &stream) override;

  // hk = p / width and vk = q / height with p = sqrt(|v|) and q = v / p
  // (q = 0 when p is 0). The sizes must be the kernel's own.
  void setValue(std::int32_t width, std::int32_t height, double value);
};
