// The noise filtering settings a capability exports; the record starts with its
// defaults and the capability fills it.
#pragma once

#include "OrvNamedOperand.h"
#include "OrvNoiseFilteringParams.h"

class OrvNoiseFilteringOperand : public OrvNamedOperand<OrvNoiseFilteringOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 940;

  OrvNoiseFilteringOperand() : OrvNamedOperand("noiseFiltering", 833) {}
  void fields(OrvFieldVisitor &visitor) { params.fields(visitor); }

  OrvNoiseFilteringParams params;
};
