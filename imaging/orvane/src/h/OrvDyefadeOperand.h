// The dye-fade correction a capability exports.
#pragma once

#include "OrvDyefadeRecord.h"
#include "OrvNamedOperand.h"

class OrvDyefadeOperand : public OrvNamedOperand<OrvDyefadeOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 938;

  explicit OrvDyefadeOperand(const OrvDyefadeRecord *record = nullptr)
      : OrvNamedOperand("dyefade", 818), params(record != nullptr ? *record : OrvDyefadeRecord()) {}
  void fields(OrvFieldVisitor &visitor) { params.fields(visitor); }

  OrvDyefadeRecord params;
};
