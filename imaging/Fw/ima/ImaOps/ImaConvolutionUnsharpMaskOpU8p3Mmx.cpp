/*
 * Binds the base class's lane code to 8-bit samples: the constructor limits the bounds and builds
 * the tables from them, outputInfo reports whether the kernel can run, and genRect hands the tile
 * to laneRect.
 */
#include "ImaConvolutionUnsharpMaskOpU8p3Mmx.h"

#include <algorithm>
#include <typeinfo>

// The bounds are limited before buildLaneTables reads them: -5 and 300 become 0 and 255. Each is
// limited on one side only, so a low of 300 stays above high and outputInfo can still see the
// conflict.
ImaConvolutionUnsharpMaskOpU8p3Mmx::ImaConvolutionUnsharpMaskOpU8p3Mmx(const DroskSmartPtr<Ima2DImage> &image_,
                                                                       const ConstDroskSmartPtr<TscKernel> &kernel_,
                                                                       double gain_, bool enlarge_, bool copyEdges_,
                                                                       bool convolve_, std::int32_t low_,
                                                                       std::int32_t high_)
    : ImaConvolutionUnsharpMaskOp(image_, kernel_, gain_, enlarge_, copyEdges_, convolve_),
      low(std::max<std::int32_t>(low_, 0)),
      high(std::min<std::int32_t>(high_, 255)) {
  buildLaneTables(low, high);
}

ImaConvolutionUnsharpMaskOpU8p3Mmx::~ImaConvolutionUnsharpMaskOpU8p3Mmx() = default;

bool ImaConvolutionUnsharpMaskOpU8p3Mmx::outputInfo(ImaOutputInfo &info, int) {
  return laneOutputInfo(info, ImaDataType(typeid(unsigned char), sizeof(unsigned char)),
                        "MMX not detected and is required for using ImaConvolutionUnsharpMaskOpU8p3Mmx",
                        "ImaConvolutionUnsharpMaskOpU8p3Mmx", __LINE__, low > high);
}

void ImaConvolutionUnsharpMaskOpU8p3Mmx::genRect(ImaRectBuffer &buffer, int) { laneRect<unsigned char>(buffer); }
