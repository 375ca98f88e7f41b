// The dye-fade correction a capability exports.
#pragma once

#include "DroskSmartPtr.h"
#include "OrvDyefadeRecord.h"
#include "OrvNamedOperand.h"

class ImaTransform;

class OrvDyefadeOperand : public OrvNamedOperand<OrvDyefadeOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 938;

  explicit OrvDyefadeOperand(const OrvDyefadeRecord *record = nullptr)
      : OrvNamedOperand("dyefade", 818), params(record != nullptr ? *record : OrvDyefadeRecord()) {}
  void fields(OrvFieldVisitor &visitor) { params.fields(visitor); }
  // The render builder's aggregate for the operand (OrvImaDyefadeAggregate,
  // made by the render builder's module): 102 for an operand of another
  // class, 202 when it cannot be made, 1 for anything else thrown.
  static OrvErrorPtr createAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate);

  OrvDyefadeRecord params;
};
