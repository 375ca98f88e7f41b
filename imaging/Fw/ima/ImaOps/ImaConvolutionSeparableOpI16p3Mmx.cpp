/*
 * Binds the shared four-lane convolution to short samples: the constructor builds the packed
 * tables with the clamp limits inside, and outputInfo and genRect hand over to the base.
 */
#include "ImaConvolutionSeparableOpI16p3Mmx.h"

#include <typeinfo>

ImaConvolutionSeparableOpI16p3Mmx::ImaConvolutionSeparableOpI16p3Mmx(const DroskSmartPtr<Ima2DImage> &image_,
                                                                     const ConstDroskSmartPtr<TscKernel> &kernel_,
                                                                     bool enlarge_, bool copyEdges_, bool convolve_,
                                                                     bool clip_, std::int32_t low_, std::int32_t high_)
    : ImaConvolutionSeparableOp(image_, kernel_, enlarge_, copyEdges_, convolve_), low(low_), high(high_) {
  clip = clip_;
  // The limits are narrowed to the 16-bit lane size and fixed in the tables here, so changing
  // `low` or `high` later would not alter the results.
  buildMmxTables(static_cast<std::int16_t>(low), static_cast<std::int16_t>(high));
}

ImaConvolutionSeparableOpI16p3Mmx::~ImaConvolutionSeparableOpI16p3Mmx() = default;

bool ImaConvolutionSeparableOpI16p3Mmx::outputInfo(ImaOutputInfo &info, int) {
  return laneOutputInfo(info, ImaDataType(typeid(short), sizeof(short)),
                        "MMX not detected and is required for using ImaConvolutionSeparableOpI16p3Mmx",
                        "ImaConvolutionSeparableOpI16p3Mmx", 76);
}

// The band count is checked in this call, not in outputInfo; other than 3 or 4 bands makes it
// throw.
void ImaConvolutionSeparableOpI16p3Mmx::genRect(ImaRectBuffer &buffer, int) { laneConvolutionRect<short>(buffer); }
