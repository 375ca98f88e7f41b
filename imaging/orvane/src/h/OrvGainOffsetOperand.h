// The gain and offset settings a capability exports; the record starts with its
// defaults and the capability fills it.
#pragma once

#include "OrvNamedOperand.h"
#include "OrvGainOffsetParams.h"

class OrvGainOffsetOperand : public OrvNamedOperand<OrvGainOffsetOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 939;

  OrvGainOffsetOperand() : OrvNamedOperand("gainOffset", 831) {}
  explicit OrvGainOffsetOperand(const OrvGainOffsetParams &record) : OrvNamedOperand("gainOffset", 831), params(record) {}
  // 202 "Failed in 'new OrvGainOffsetOperand'." when no copy can be made.
  OrvErrorPtr dup(OrvOperand *&copy) override;
  std::ostream &print(std::ostream &stream) override;
  void fields(OrvFieldVisitor &visitor) { params.fields(visitor); }

  OrvGainOffsetParams params;
};
