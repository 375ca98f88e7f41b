// The red-eye repair kernel. After each region's repair it may smooth the
// pixels along the border of the corrected defects with a convolution
// kernel: only where a window holds some corrected pixels and some not.
#pragma once

#include <cstdint>
#include <vector>

#include "ImaDROpT.h"

class ImaRedeyeOp : public ImaDROpT<DRredEyeSettings, kDRdefectRedEye> {
 public:
  using ImaDROpT::ImaDROpT;

  // With smoothing: 123 "the image size is less than the kernel size" when
  // the kernel does not fit in the image.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  void setKernel(const ConstDroskSmartPtr<TscKernel> &kernel) override;

 protected:
  // 203 "Invalid status from DRtune: <status>".
  void tune(DRcontext *context, const DRredEyeSettings &settings) override;
  void afterFix(ImaDRContext &context, ImaRectBuffer &work, std::int32_t k) override;

 private:
  template <class T>
  void smooth(const DRbitPlane *classMap, ImaRectBuffer &work, const ImaRect &region);

  bool kernelSet = false;
  ConstDroskSmartPtr<TscKernel> kernel;
  std::int32_t halfWidth = 0, halfHeight = 0, kernelWidth = 0, kernelHeight = 0;
  std::vector<double> weights;
};
