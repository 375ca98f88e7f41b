// The attributes and set-up of the EBP gain and offset operation: the
// black and white offsets (percent of pixels at either end, plain for 8-bit
// and "Romm12" for 12-bit input), the shadow and highlight percent and
// thresholds, the balancing methods and "applyFilter".
#pragma once

#include <cstdint>
#include <string>

#include "DroskSmartPtr.h"
#include "ImaOperation.h"

class ImaEBPGainAndOffsetOperationBase : public ImaOperation {
 public:
  // With a source, its output 0 feeds "in".
  ImaEBPGainAndOffsetOperationBase(const DroskSmartPtr<ImaTransform> &source, double blackOffsetPercent,
                                   double blackOffsetPercentRomm12, double whiteOffsetPercent,
                                   double whiteOffsetPercentRomm12, double shadowAndHighlightPercent,
                                   short shadowThreshold, short shadowThresholdRomm12, short highlightThreshold,
                                   short highlightThresholdRomm12, unsigned char blackOffsetMethod,
                                   unsigned char whiteOffsetMethod, unsigned char shadowAndHighlightMethod,
                                   bool applyFilter);
  ImaEBPGainAndOffsetOperationBase(const ImaEBPGainAndOffsetOperationBase &other);
  ~ImaEBPGainAndOffsetOperationBase() override;

  const char *className() const override { return "ImaEBPGainAndOffsetOperationBase"; }
  // The default set-up, then the input (133, 50) and the attribute set of
  // its element type (600); the output becomes one whole-image tile.
  void setupTransform() override;

  // The message of the first value out of range, or the empty text; the
  // thresholds are in the input's code values, applyFilter is not tested.
  static std::string checkParameters(std::int32_t maxValue, double blackOffsetPercent, double whiteOffsetPercent,
                                     double shadowAndHighlightPercent, short shadowThreshold, short highlightThreshold,
                                     unsigned char blackOffsetMethod, unsigned char whiteOffsetMethod,
                                     unsigned char shadowAndHighlightMethod, bool applyFilter);
  // checkParameters with the attribute set for maxValue (255 or 4095).
  std::string checkAttributes(std::int32_t maxValue) const;
};
