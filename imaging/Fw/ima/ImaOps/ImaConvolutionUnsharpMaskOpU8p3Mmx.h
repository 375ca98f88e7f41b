// The unsharp mask of three or four interleaved bands of 8-bit unsigned
// samples in the arithmetic of the four-lane 16-bit multiply-add form:
// both blur passes pair their taps, add the rounding addend and shift
// (the vertical sums saturated to 16 bits), then y = x + ((x - b) x G +
// s / 2) >> log2 s in 32-bit lanes, saturated to 16 bits and clamped to
// [low, high] (held within [0, 255]). For gains of zero or more the
// results equal the fixed-point kernel's while every vertical sum stays
// within 16 bits. Chosen only under the "INTEL_MMX" platform setting.
#pragma once

#include "ImaConvolutionUnsharpMaskOp.h"

class ImaConvolutionUnsharpMaskOpU8p3Mmx : public ImaConvolutionUnsharpMaskOp {
 public:
  ImaConvolutionUnsharpMaskOpU8p3Mmx(const DroskSmartPtr<Ima2DImage> &image,
                                     const ConstDroskSmartPtr<TscKernel> &kernel, double gain, bool enlarge,
                                     bool copyEdges, bool convolve, std::int32_t low, std::int32_t high);
  ~ImaConvolutionUnsharpMaskOpU8p3Mmx() override;

  // The separable kernel's checks, the "INTEL_MMX" platform setting (16),
  // low not above high (13).
  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

 protected:
  std::int32_t low;
  std::int32_t high;
};
