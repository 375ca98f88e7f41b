/*
 * Supplies the shared parts of the unsharp mask: copies of the kernel vectors, a power-of-two
 * scaling of the gain, the bounds check and a complete four-lane rectangle routine. A lane form
 * calls buildLaneTables in its constructor, which fixes the gain multiplier, shift and rounding;
 * laneRect then blurs the input through mmxPasses and sharpens each sample in a callback. laneRect
 * relies on those values and must not run before they are set.
 */
#include "ImaConvolutionUnsharpMaskOp.h"

#include <cmath>
#include <typeinfo>

#include "ImaError.h"
#include "imaMmxPasses.h"

namespace ima_convolution_unsharp_mask_op {

const char *const kImaConvolutionUnsharpMaskOpFile = "ImaConvolutionUnsharpMaskOp";

// Adds absolute values, so opposite signs cannot cancel: -1, 4, -1 gives 6, not 2. This bounds how
// much a pass can enlarge its input. An empty vector gives 0.
double magnitudeSum(const std::vector<double> &values) {
  double sum = 0;
  for (double v : values) sum += std::fabs(v);
  return sum;
}

}  // namespace ima_convolution_unsharp_mask_op

using ima_convolution_unsharp_mask_op::kImaConvolutionUnsharpMaskOpFile;

ImaConvolutionUnsharpMaskOp::ImaConvolutionUnsharpMaskOp(const DroskSmartPtr<Ima2DImage> &image_,
                                                         const ConstDroskSmartPtr<TscKernel> &kernel_, double gain_,
                                                         bool enlarge_, bool copyEdges_, bool convolve_)
    : ImaConvolutionSeparableOp(image_, kernel_, enlarge_, copyEdges_, convolve_),
      gain(gain_),
      precision(typeid(double), sizeof(double)) {
  clip = true;
  // Without a separable kernel the coefficient vectors stay empty.
  if (separableKernel == nullptr) return;
  horizontalCoefficients.assign(separableKernel->getHorizontalKernel(),
                                separableKernel->getHorizontalKernel() + kernelWidth);
  verticalCoefficients.assign(separableKernel->getVerticalKernel(),
                              separableKernel->getVerticalKernel() + kernelHeight);
}

ImaConvolutionUnsharpMaskOp::~ImaConvolutionUnsharpMaskOp() = default;

bool ImaConvolutionUnsharpMaskOp::outputInfo(ImaOutputInfo &info, const ImaDataType &expected, bool lowAboveHigh) {
  // The bounds are looked at only if the base's checks pass, so just one of the two reports an
  // error.
  return ImaConvolutionSeparableOp::outputInfo(info, expected) && boundsInOrder(info, lowAboveHigh);
}

bool ImaConvolutionUnsharpMaskOp::boundsInOrder(ImaOutputInfo &info, bool lowAboveHigh) {
  if (!lowAboveHigh) return true;
  info.setError(
      ImaError(13, "minv codevalue cannot be greater than maxv codevalue", kImaConvolutionUnsharpMaskOpFile, __LINE__));
  return false;
}

// Finds the largest scale that keeps the scaled gain within 16384. For a gain of 1.5, 16384 gives
// 24576, which is too large, and 8192 gives 12288; so scaledGain is 12288, gainShift 13 and
// gainRounding 4096. On failure these three members keep their earlier values.
bool ImaConvolutionUnsharpMaskOp::findGainScale() {
  // A NaN makes the loop's comparison false, so without this test it would be accepted at the
  // first scale.
  if (std::isnan(gain)) return false;
  std::int32_t s = 16384;
  while (s >= 1 && std::trunc(std::fabs(gain) * s + 0.2) > 16384) s /= 2;
  // Even a scale of 1 is too large once the gain's magnitude plus 0.2 reaches 16385.
  if (s < 1) return false;
  scaledGain = s * gain;
  // The scale is a power of two, so the shift found here reproduces it exactly; a scale of 1 gives
  // shift 0 and rounding 0.
  gainShift = 0;
  while ((1 << (gainShift + 1)) <= s) ++gainShift;
  gainRounding = s / 2;
  return true;
}

std::int32_t ImaConvolutionUnsharpMaskOp::fixedPointGain() const {
  return static_cast<std::int32_t>(std::round(scaledGain));
}

void ImaConvolutionUnsharpMaskOp::buildLaneTables(std::int32_t low, std::int32_t high) {
  buildMmxTables(low, high);
  const bool scaled = findGainScale();
  // The magnitude sums multiply because the passes run one after the other. Vectors of 0.25, 0.5,
  // 0.25 give 1 x 1 and pass; two of -1, 4, -1 give 36 and are refused. A refused form keeps
  // laneGain at 0.
  if (!scaled || gain > 1024 ||
      ima_convolution_unsharp_mask_op::magnitudeSum(verticalCoefficients) *
              ima_convolution_unsharp_mask_op::magnitudeSum(horizontalCoefficients) >
          4) {
    tablesUnusable = true;
    return;
  }
  // Not rounded half away from zero: a negative gain's multiplier is one
  // above the fixed-point form's at exact halves, as the vector form has it.
  laneGain = static_cast<std::int32_t>(std::trunc(gain * (1 << gainShift) + 0.5));
}

bool ImaConvolutionUnsharpMaskOp::laneOutputInfo(ImaOutputInfo &info, const ImaDataType &expected,
                                                 const char *mmxMessage, const char *file, std::int32_t line,
                                                 bool lowAboveHigh) {
  return ImaConvolutionSeparableOp::laneOutputInfo(info, expected, mmxMessage, file, line) &&
         boundsInOrder(info, lowAboveHigh);
}

template <class T>
void ImaConvolutionUnsharpMaskOp::laneRect(ImaRectBuffer &buffer) {
  // Comes before any buffer is prepared, so a failed requirement leaves the rectangle untouched.
  requirePixelLanes();
  const Prepared prepared = genRectPadded(buffer, ImaDataType(typeid(T), sizeof(T)), sizeof(T), 8);
  if (prepared.output.isNull()) return;
  const auto *h = static_cast<const std::uint64_t *>(horizontalTable);
  std::int32_t pixel = 0, line = 0, band = 0;
  prepared.source->getStrides(pixel, line, band);
  // Distance in samples from a window's first sample to the one under the kernel's anchor. The
  // factors are widened before multiplying so that large strides do not overflow 32 bits.
  const std::ptrdiff_t anchor =
      static_cast<std::ptrdiff_t>(anchorY) * line + static_cast<std::ptrdiff_t>(anchorX) * pixel;
  const std::int32_t g = laneGain, rounding = gainRounding, shift = gainShift;
  // The callback receives the blurred value b and the input window it came from, so the original
  // sample is still at hand for the difference.
  ima_mmx_passes::mmxPasses<T>(
      *prepared.source, *prepared.output, bandCount, kernelWidth, kernelHeight, h,
      static_cast<const std::uint64_t *>(verticalTable), [&](std::int32_t b, const T *window) {
        const std::int32_t x = window[anchor];
        // d x G in 32-bit lanes, wrapping as they do.
        const auto d = static_cast<std::uint32_t>(x) - static_cast<std::uint32_t>(b);
        // The unsigned arithmetic makes overflow wrap instead of being undefined; the cast back
        // restores the sign before the shift. With x 100, b 90, multiplier 12288, rounding 4096
        // and shift 13, the difference 10 gives 126976 >> 13 = 15, so the sum below is 115.
        const std::int32_t sharpened =
            static_cast<std::int32_t>(d * static_cast<std::uint32_t>(g) + static_cast<std::uint32_t>(rounding)) >>
            shift;
        // Saturating first turns a sum such as 40000 into 32767 instead of letting it wrap to a
        // negative word. This class has no bounds of its own, so clampWords is given the
        // horizontal table.
        const std::int16_t y = ima_mmx_arithmetic::clampWords(
            ima_mmx_arithmetic::saturate16(
                static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(sharpened))),
            h);
        // A byte result needs one more narrowing step, while for short the clamped word already
        // has the sample's size.
        if constexpr (sizeof(T) == 1)
          return static_cast<T>(ima_mmx_arithmetic::saturateByte(y));
        else
          return static_cast<T>(y);
      });
}

// The lane forms call laneRect from other source files, so both sample types must be instantiated
// here.
template void ImaConvolutionUnsharpMaskOp::laneRect<unsigned char>(ImaRectBuffer &);
template void ImaConvolutionUnsharpMaskOp::laneRect<short>(ImaRectBuffer &);
