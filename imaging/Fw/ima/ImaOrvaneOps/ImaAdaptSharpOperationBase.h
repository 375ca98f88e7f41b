// The graph node of adaptive sharpening: "in" to "out", with the noise
// table ("noiseTablePtr") and the fifteen other settings as attributes of
// their field names; each change sets the node up again. The constructor
// checks nothing: the set-up does. The render builder makes it for an
// adaptSharp operand; it is not in the operation registry.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaAdaptSharpParams.h"
#include "ImaOperation.h"

class ImaAdaptSharpOperationBase : public ImaOperation {
 public:
  // The attributes in the record's order with these values; with a source
  // its output 0 feeds "in".
  ImaAdaptSharpOperationBase(const DroskSmartPtr<ImaTransform> &source, const ConstDroskSmartPtr<Tsc1DLut> &noiseTable,
                             std::int16_t lowGradientThreshold, std::int16_t highGradientThreshold,
                             std::int16_t maxGradient, double sigma, double minSharpeningFactor,
                             double maxSharpeningFactor, double minSnr, double maxSnr, std::int16_t morphWindowSize,
                             double morphSlope, double highPassGain, std::int16_t noiseBlockSize, double signalVariance,
                             double minValue, double maxValue);
  ImaAdaptSharpOperationBase(const ImaAdaptSharpOperationBase &other);
  ~ImaAdaptSharpOperationBase() override;

  const char *className() const override { return "ImaAdaptSharpOperationBase"; }
  // The operation's set-up; then the settings' check (a failure becomes
  // status 600 with the rule's message), the output's organisation left to
  // the requests, and the node marked good.
  void setupTransform() override;

  ImaAdaptSharpParams getParams() const { return ImaAdaptSharpParams::fromAttributes(this); }
};
