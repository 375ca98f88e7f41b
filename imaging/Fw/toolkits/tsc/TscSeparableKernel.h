// A kernel that is the outer product of a horizontal vector hk (width
// values) and a vertical vector vk (height values): coefficient (i, j) is
// vk[j] x hk[i]. Text form:
// "TscSeparableKernel[w=3, h=1, hk={1,2,1}, vk={1}]".
#pragma once

#include <cstdint>
#include <vector>

#include "TscKernel.h"

class TscSeparableKernel : public TscKernel {
 public:
  // TscError unless both sizes are at least 1; a missing vector is zeros.
  TscSeparableKernel(std::int32_t width, std::int32_t height, const double *hk, const double *vk);
  ~TscSeparableKernel() override;

  void normalize() override;
  bool isSeparable() const override { return true; }
  std::ostream &print(std::ostream &stream) const override;
  std::istream &read(std::istream &stream) override;

  const double *getHorizontalKernel() const { return hk.data(); }
  const double *getVerticalKernel() const { return vk.data(); }
  // Copies width values into hk and height values into vk, each only when
  // given; drops the cached full array.
  void setVectors(const double *hk, const double *vk);

 protected:
  double *computeKernel() const override;
  // New zeroed vectors of the kernel's sizes.
  void resizeVectors();
  // "w=<w>, h=<h>, " of the text form, after the class name and '['.
  std::ostream &printSizes(std::ostream &stream) const;

  std::vector<double> hk;
  std::vector<double> vk;
};
