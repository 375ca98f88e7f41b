// The base of the unsharp mask kernels: for each output sample, band by
// band, y = x + gain x (x - b), clamped to [low, high] and brought back to
// the sample type, where x is the input sample under the kernel's anchor
// and b the input blurred there by a separable kernel (always convolved
// the way the separable kernels convolve; results always clamped). The
// forms differ in their arithmetic: fixed point, single precision, double
// precision, and the four-lane 16-bit form of three or four interleaved
// bands; a form whose tables cannot be built marks them unusable.
#pragma once

#include <cstdint>
#include <vector>

#include "ImaConvolutionSeparableOp.h"
#include "ImaDataType.h"

class ImaConvolutionUnsharpMaskOp : public ImaConvolutionSeparableOp {
 public:
  ImaConvolutionUnsharpMaskOp(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<TscKernel> &kernel,
                              double gain, bool enlarge, bool copyEdges, bool convolve);
  ~ImaConvolutionUnsharpMaskOp() override;

  double getGain() const { return gain; }
  double getScaledGain() const { return scaledGain; }
  std::int32_t getGainShift() const { return gainShift; }
  std::int32_t getGainRounding() const { return gainRounding; }

 protected:
  // The base's description of the expected samples, then, unless the form
  // takes any bounds, low not above high (13).
  bool outputInfo(ImaOutputInfo &info, const ImaDataType &expected, bool lowAboveHigh);
  // False, with error 13 in the description, when low is above high.
  static bool boundsInOrder(ImaOutputInfo &info, bool lowAboveHigh);
  // The gain's power-of-two scale s: from 16384 halved while
  // trunc(|gain| x s + 0.2) exceeds 16384. Sets scaledGain = s x gain,
  // gainShift = log2 s and gainRounding = s / 2; false when s falls below 1
  // (or the gain is not a number).
  bool findGainScale();
  // The gain multiplier of the fixed-point form: the scaled gain rounded
  // half away from zero.
  std::int32_t fixedPointGain() const;

  // The four-lane forms: tables for [low, high] (unusable above a gain of
  // 1024, a product of the vectors' magnitude sums above 4, or without a
  // gain scale), then both passes and the formula in 16- and 32-bit lanes.
  void buildLaneTables(std::int32_t low, std::int32_t high);
  bool laneOutputInfo(ImaOutputInfo &info, const ImaDataType &expected, const char *mmxMessage, const char *file,
                      std::int32_t line, bool lowAboveHigh);
  template <class T>
  void laneRect(ImaRectBuffer &buffer);

  double gain;
  ImaDataType precision;
  std::vector<double> horizontalCoefficients;
  std::vector<double> verticalCoefficients;
  std::int32_t gainRounding = 0;
  std::int32_t gainShift = 0;
  double scaledGain = 0;
  // The four-lane forms' gain multiplier: trunc(s x gain + 0.5).
  std::int32_t laneGain = 0;
};
