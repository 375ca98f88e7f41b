#include "ImaAdaptSharpOpBase.h"

#include <cmath>
#include <vector>

#include "ImaError.h"
#include "TscSeparableKernel.h"

namespace ima_adapt_sharp_op_base {

const char *const kImaAdaptSharpOpBaseFile = "ImaAdaptSharpOpBase";

bool isEven(std::int16_t value) { return value % 2 == 0; }

}  // namespace ima_adapt_sharp_op_base

ImaAdaptSharpOpBase::~ImaAdaptSharpOpBase() = default;

void ImaAdaptSharpOpBase::checkParams(const ImaAdaptSharpParams &p) {
  using ima_adapt_sharp_op_base::isEven;
  const bool namedVariance = p.signalVariance == ImaAdaptSharpParams::calculateVariance ||
                             p.signalVariance == ImaAdaptSharpParams::useTextureAsVariance;
  // Comparisons as written, so that a NaN breaks none of the rules.
  const struct {
    bool broken;
    const char *message;
  } rules[] = {
      {p.lowGradientThreshold < -1, "lowGradientThreshold must be -1 or non-negative."},
      {p.highGradientThreshold < -1, "highGradientThreshold must be -1 or non-negative."},
      {p.lowGradientThreshold > p.highGradientThreshold,
       "lowGradientThreshold must be less than or equal to highGradientThreshold."},
      {p.maxGradient < 0, "maxGradient must be greater than or equal to 0."},
      {p.sigma <= 0, "sigma must be greater than 0."},
      {p.minSharpeningFactor < 0, "minSharpeningFactor must be greater than or equal to 0."},
      {p.maxSharpeningFactor < 0, "maxSharpeningFactor must be greater than or equal to 0."},
      {p.minSharpeningFactor > p.maxSharpeningFactor,
       "minSharpeningFactor must be less than or equal to maxSharpeningFactor."},
      {p.minSnr < 0, "minSnr must be greater than or equal to 0.0."},
      {p.minSnr > p.maxSnr, "minSnr must be less than or equal to maxSnr."},
      {p.maxSnr < 1.0 || p.maxSnr > 10.0, "maxSnr must be between 1.0 and 10.0."},
      {p.morphWindowSize < 1 || isEven(p.morphWindowSize),
       "morphWindowSize must be an odd number greater than or equal to 1."},
      {p.morphSlope < 1.0, "morphSlope must be greater than or equal to 1.0."},
      {p.noiseBlockSize < 3 || isEven(p.noiseBlockSize),
       "noiseBlockSize must be an odd number greater than or equal to 3."},
      {p.signalVariance < 0 && !namedVariance,
       "signalVariance must be 'calculateVariance', 'useTextureAsVariance', or a non-negative value."},
      {p.minValue >= p.maxValue, "minValue must be less than maxValue."},
  };
  for (const auto &rule : rules)
    if (rule.broken) throw ImaError(719, rule.message, ima_adapt_sharp_op_base::kImaAdaptSharpOpBaseFile, __LINE__);
}

ConstDroskSmartPtr<TscKernel> ImaAdaptSharpOpBase::makeGaussianKernel(double sigma) {
  // A radius beyond a million samples would only exhaust memory (and beyond
  // 32 bits not be a number at all).
  if (!(3 * sigma < 1048576.0))
    throw ImaError(719, "sigma is too large.", ima_adapt_sharp_op_base::kImaAdaptSharpOpBaseFile, __LINE__);
  const auto h = static_cast<std::int32_t>(std::trunc(3 * sigma));
  const std::int32_t n = 2 * h + 1;
  std::vector<double> taps(static_cast<std::size_t>(n));
  double sum = 0;
  for (std::int32_t d = -h; d <= h; ++d) {
    const long double s = sigma;
    taps[d + h] = static_cast<double>(std::exp(-static_cast<long double>(d) * d / (2 * s * s)));
    sum += taps[d + h];
  }
  const double scale = 1 / sum;
  for (double &tap : taps) tap *= scale;
  return ConstDroskSmartPtr<TscKernel>(new TscSeparableKernel(n, n, taps.data(), taps.data()));
}
