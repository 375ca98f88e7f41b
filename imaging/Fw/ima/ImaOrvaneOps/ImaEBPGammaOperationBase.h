// The attributes and set-up of the EBP gamma operation: the exponent's
// limits, the mean thresholds (percent of full scale; plain for 8-bit and
// "Romm12" for 12-bit input), the edge threshold and the share of the
// curve's slope given to colour differences ("citrasScalar").
#pragma once

#include <cstdint>
#include <string>

#include "DroskSmartPtr.h"
#include "ImaOperation.h"

class ImaEBPGammaOperationBase : public ImaOperation {
 public:
  // With a source, its output 0 feeds "in".
  ImaEBPGammaOperationBase(const DroskSmartPtr<ImaTransform> &source, double gammaLowThreshold,
                           double gammaHighThreshold, double meanLowThresholdPercent,
                           double meanLowThresholdPercentRomm12, double meanHighThresholdPercent,
                           double meanHighThresholdPercentRomm12, double edgeThreshold, double citrasScalar,
                           double citrasScalarRomm12);
  ImaEBPGammaOperationBase(const ImaEBPGammaOperationBase &other);
  ~ImaEBPGammaOperationBase() override;

  const char *className() const override { return "ImaEBPGammaOperationBase"; }
  // The default set-up, then the input (133, 50) and the attribute set of
  // its element type (600); the output becomes one whole-image tile.
  void setupTransform() override;

  // The message of the first value out of range, or the empty text. A low
  // limit above the high one is allowed (the low one wins).
  static std::string checkParameters(std::int32_t maxValue, double gammaLowThreshold, double gammaHighThreshold,
                                     double meanLowThresholdPercent, double meanHighThresholdPercent,
                                     double edgeThreshold, double citrasScalar);
  std::string checkAttributes(std::int32_t maxValue) const;
};
