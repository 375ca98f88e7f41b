// The neutral gamma adjustment settings a capability exports; the record starts with its
// defaults and the capability fills it.
#pragma once

#include "OrvNamedOperand.h"
#include "OrvNeutralGammaAdjustParams.h"

class OrvNeutralGammaAdjustOperand : public OrvNamedOperand<OrvNeutralGammaAdjustOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 941;

  OrvNeutralGammaAdjustOperand() : OrvNamedOperand("neutralGammaAdjust", 832) {}
  void fields(OrvFieldVisitor &visitor) { params.fields(visitor); }

  OrvNeutralGammaAdjustParams params;
};
