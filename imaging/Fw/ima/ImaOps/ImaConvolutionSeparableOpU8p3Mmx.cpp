/*
 * Connects unsigned char images to the base's lane convolution: the constructor builds its tables,
 * and the other two methods forward to the base with the sample type filled in.
 */
#include "ImaConvolutionSeparableOpU8p3Mmx.h"

#include <typeinfo>

ImaConvolutionSeparableOpU8p3Mmx::ImaConvolutionSeparableOpU8p3Mmx(const DroskSmartPtr<Ima2DImage> &image_,
                                                                   const ConstDroskSmartPtr<TscKernel> &kernel_,
                                                                   bool enlarge_, bool copyEdges_, bool convolve_,
                                                                   bool clip_, std::int32_t low_, std::int32_t high_)
    : ImaConvolutionSeparableOp(image_, kernel_, enlarge_, copyEdges_, convolve_), low(low_), high(high_) {
  clip = clip_;
  // Bounds such as 0 and 255 pass unchanged through the narrowing to 16 bits; the members keep the
  // 32-bit values.
  buildMmxTables(static_cast<std::int16_t>(low), static_cast<std::int16_t>(high));
}

ImaConvolutionSeparableOpU8p3Mmx::~ImaConvolutionSeparableOpU8p3Mmx() = default;

bool ImaConvolutionSeparableOpU8p3Mmx::outputInfo(ImaOutputInfo &info, int) {
  return laneOutputInfo(info, ImaDataType(typeid(unsigned char), sizeof(unsigned char)),
                        "MMX not detected and is required for using ImaConvolutionSeparableOpU8p3Mmx",
                        "ImaConvolutionSeparableOpU8p3Mmx", 72);
}

void ImaConvolutionSeparableOpU8p3Mmx::genRect(ImaRectBuffer &buffer, int) {
  // The template argument has to match the type that outputInfo names, because the samples are
  // read as this type.
  laneConvolutionRect<unsigned char>(buffer);
}
