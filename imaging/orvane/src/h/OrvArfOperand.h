// The adaptive-radius filter's tone table and settings.
#pragma once

#include "DroskSmartPtr.h"
#include "OrvArfFilter.h"
#include "OrvNamedOperand.h"
#include "OrvToneTable.h"

class ImaTransform;

class OrvArfOperand : public OrvNamedOperand<OrvArfOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 937;

  OrvArfOperand(std::int32_t size = 0, const std::int16_t *tone = nullptr, const OrvArfFilter *record = nullptr)
      : OrvNamedOperand("arf", 817), params(record != nullptr ? *record : OrvArfFilter()) {
    setStatus(setToneLut(size, tone));
  }
  OrvErrorPtr setToneLut(std::int32_t size, const std::int16_t *tone) {
    return table.set(size, tone, "OrvArfOperand::setToneLut");
  }
  // The render builder's aggregate for the operand (OrvImaArfAggregate, made
  // by the render builder's module): 102 for an operand of another class, 202
  // when it cannot be made, 1 for anything else thrown.
  static OrvErrorPtr createAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate);
  void fields(OrvFieldVisitor &visitor) {
    table.fields(visitor);
    params.fields(visitor);
  }
  bool fieldsAgree() const { return table.agrees(); }

  OrvToneTable table;
  OrvArfFilter params;
};
