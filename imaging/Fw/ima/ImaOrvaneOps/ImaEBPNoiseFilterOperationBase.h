// The attributes and set-up of the EBP noise filter operation: coring
// level, boost and filter size per unit of measured noise (plain for 8-bit
// and "Romm12" for 12-bit input), and how the one-pixel margin of the
// noise measurement is filled ("pad", "padValue").
#pragma once

#include <string>

#include "DroskSmartPtr.h"
#include "ImaOperation.h"
#include "ImaPadOp.h"

class ImaEBPNoiseFilterOperationBase : public ImaOperation {
 public:
  // With a source, its output 0 feeds "in".
  ImaEBPNoiseFilterOperationBase(const DroskSmartPtr<ImaTransform> &source, float coringLevel,
                                 float coringLevelRomm12, float boost, float boostRomm12, float filterSize,
                                 float filterSizeRomm12, ImaPadOp::Pad pad, double padValue);
  ImaEBPNoiseFilterOperationBase(const ImaEBPNoiseFilterOperationBase &other);
  ~ImaEBPNoiseFilterOperationBase() override;

  const char *className() const override { return "ImaEBPNoiseFilterOperationBase"; }
  // The default set-up, then the input (133, 50) and the attribute set of
  // its element type (600); the output becomes one whole-image tile.
  void setupTransform() override;

  // The message of the first negative value, or the empty text; the pad
  // style and value are not tested.
  static std::string checkParameters(float coringLevel, float boost, float filterSize, ImaPadOp::Pad pad,
                                     double padValue);
  std::string checkAttributes(std::int32_t maxValue) const;
};
