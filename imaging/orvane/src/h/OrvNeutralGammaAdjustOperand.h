// The neutral gamma adjustment settings a capability exports; the record starts with its
// defaults and the capability fills it.
#pragma once

#include "OrvNamedOperand.h"
#include "OrvNeutralGammaAdjustParams.h"

class OrvNeutralGammaAdjustOperand : public OrvNamedOperand<OrvNeutralGammaAdjustOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 941;

  OrvNeutralGammaAdjustOperand() : OrvNamedOperand("neutralGammaAdjust", 832) {}
  explicit OrvNeutralGammaAdjustOperand(const OrvNeutralGammaAdjustParams &record) : OrvNamedOperand("neutralGammaAdjust", 832), params(record) {}
  // 202 "Failed in 'new OrvNeutralGammaAdjustOperand'." when no copy can be made.
  OrvErrorPtr dup(OrvOperand *&copy) override;
  std::ostream &print(std::ostream &stream) override;
  void fields(OrvFieldVisitor &visitor) { params.fields(visitor); }

  OrvNeutralGammaAdjustParams params;
};
