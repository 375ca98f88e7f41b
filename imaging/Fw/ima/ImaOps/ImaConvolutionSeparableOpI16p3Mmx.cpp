#include "ImaConvolutionSeparableOpI16p3Mmx.h"

#include <typeinfo>

#include "DroskEnv.h"
#include "ImaError.h"
#include "imaMmxPasses.h"

ImaConvolutionSeparableOpI16p3Mmx::ImaConvolutionSeparableOpI16p3Mmx(const DroskSmartPtr<Ima2DImage> &image_,
                                                                     const ConstDroskSmartPtr<TscKernel> &kernel_,
                                                                     bool enlarge_, bool copyEdges_, bool convolve_,
                                                                     bool clip_, std::int32_t low_, std::int32_t high_)
    : ImaConvolutionSeparableOp(image_, kernel_, enlarge_, copyEdges_, convolve_), low(low_), high(high_) {
  clip = clip_;
  buildMmxTables(static_cast<std::int16_t>(low), static_cast<std::int16_t>(high));
}

ImaConvolutionSeparableOpI16p3Mmx::~ImaConvolutionSeparableOpI16p3Mmx() = default;

bool ImaConvolutionSeparableOpI16p3Mmx::outputInfo(ImaOutputInfo &info, int) {
  if (!ImaConvolutionSeparableOp::outputInfo(info, ImaDataType(typeid(short), 2))) return false;
  if (!DroskEnv::isIntelMmx()) {
    info.setError(ImaError(16, "MMX not detected and is required for using ImaConvolutionSeparableOpI16p3Mmx",
                           "ImaConvolutionSeparableOpI16p3Mmx", 76));
    return false;
  }
  return true;
}

void ImaConvolutionSeparableOpI16p3Mmx::genRect(ImaRectBuffer &buffer, int) {
  requirePixelLanes();
  const Prepared prepared = genRectPadded(buffer, ImaDataType(typeid(short), 2), 2, 8);
  if (prepared.output.isNull()) return;
  const auto *h = static_cast<const std::uint64_t *>(horizontalTable);
  ima_mmx_passes::mmxPasses<short>(*prepared.source, *prepared.output, bandCount, kernelWidth, kernelHeight, h,
                                   static_cast<const std::uint64_t *>(verticalTable),
                                   [h](std::int32_t sum, const short *) {
                                     return ima_mmx_arithmetic::clampWords(ima_mmx_arithmetic::saturate16(sum), h);
                                   });
}
