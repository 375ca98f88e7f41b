// The separable convolution of three or four interleaved bands of
// 16-bit signed samples, in the arithmetic of the four-lane 16-bit
// multiply-add form: every band of a pixel is a lane; both passes pair the
// taps, add the rounding addend, shift right arithmetically and saturate
// to 16 bits, and the result is clamped to [low, high] through the clamp
// words (always: without clipping the caller passes the sample type's
// range). Results equal ImaConvolutionSeparableOpT_int's except where an
// intermediate or a result leaves the signed 16-bit range.
//
// Chosen only under the "INTEL_MMX" platform setting, for an odd kernel
// width and height; the tables are unusable when the kernel has no
// fixed-point form.
#pragma once

#include "ImaConvolutionSeparableOp.h"

class ImaConvolutionSeparableOpI16p3Mmx : public ImaConvolutionSeparableOp {
 public:
  ImaConvolutionSeparableOpI16p3Mmx(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<TscKernel> &kernel,
                                    bool enlarge, bool copyEdges, bool convolve, bool clip, std::int32_t low,
                                    std::int32_t high);
  ~ImaConvolutionSeparableOpI16p3Mmx() override;

  // The base's checks, then the "INTEL_MMX" platform setting (16).
  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

 protected:
  std::int32_t low;
  std::int32_t high;
};
