/*
 * Applies the four-lane unsharp mask to short samples. The constructor limits the bounds to the
 * 16-bit range and builds the lane tables from them, and the remaining methods forward to the base
 * with short as the sample type.
 */
#include "ImaConvolutionUnsharpMaskOpI16p3Mmx.h"

#include <algorithm>
#include <typeinfo>

ImaConvolutionUnsharpMaskOpI16p3Mmx::ImaConvolutionUnsharpMaskOpI16p3Mmx(const DroskSmartPtr<Ima2DImage> &image_,
                                                                         const ConstDroskSmartPtr<TscKernel> &kernel_,
                                                                         double gain_, bool enlarge_, bool copyEdges_,
                                                                         bool convolve_, std::int32_t low_,
                                                                         std::int32_t high_)
    : ImaConvolutionUnsharpMaskOp(image_, kernel_, gain_, enlarge_, copyEdges_, convolve_),
      low(std::max<std::int32_t>(low_, -32768)),
      high(std::min<std::int32_t>(high_, 32767)) {
  // Uses the limited members, not the arguments: a request for -40000 to 100000 builds tables for
  // -32768 to 32767.
  buildLaneTables(low, high);
}

ImaConvolutionUnsharpMaskOpI16p3Mmx::~ImaConvolutionUnsharpMaskOpI16p3Mmx() = default;

// The order is judged on the limited bounds. A request for 40000 to 100000 becomes 40000 above
// 32767 and is rejected, although the arguments were in order.
bool ImaConvolutionUnsharpMaskOpI16p3Mmx::outputInfo(ImaOutputInfo &info, int) {
  return laneOutputInfo(info, ImaDataType(typeid(short), sizeof(short)),
                        "MMX not detected and is required for using ImaConvolutionUnsharpMaskOpI16p3Mmx",
                        "ImaConvolutionUnsharpMaskOpI16p3Mmx", __LINE__, low > high);
}

// The sample type must stay the same as the one checked in outputInfo.
void ImaConvolutionUnsharpMaskOpI16p3Mmx::genRect(ImaRectBuffer &buffer, int) { laneRect<short>(buffer); }
