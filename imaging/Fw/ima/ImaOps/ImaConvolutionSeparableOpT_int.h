// The fixed-point separable convolution for integer samples (unsigned char,
// short), any band count. Both passes add half their power-of-two scale and
// shift right arithmetically, so exact halves round toward plus infinity.
// Without `clip` a result keeps its low bits (by design, no saturation).
// When the kernel has no fixed-point form (a vertical magnitude sum above
// 2, or a vertical vector of zeros) the tables are marked unusable and a
// floating-point form must serve instead.
#pragma once

#include "ImaConvolutionSeparableOp.h"

template <class T>
class ImaConvolutionSeparableOpT_int : public ImaConvolutionSeparableOp {
 public:
  ImaConvolutionSeparableOpT_int(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<TscKernel> &kernel,
                                 bool enlarge, bool copyEdges, bool convolve, bool clip, T low, T high);
  ~ImaConvolutionSeparableOpT_int() override;

  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

  // The tables as built: header (scale / 2, 0, log2 scale, 0, 0), then the
  // coefficients in pass order.
  const std::int32_t *getHorizontalTable() const { return static_cast<const std::int32_t *>(horizontalTable); }
  const std::int32_t *getVerticalTable() const { return static_cast<const std::int32_t *>(verticalTable); }

 protected:
  T low;
  T high;
};
