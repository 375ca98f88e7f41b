// The adaptive-radius filter's tone table and settings.
#pragma once

#include "OrvArfFilter.h"
#include "OrvNamedOperand.h"
#include "OrvToneTable.h"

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
  void fields(OrvFieldVisitor &visitor) {
    table.fields(visitor);
    params.fields(visitor);
  }
  bool fieldsAgree() const { return table.agrees(); }

  OrvToneTable table;
  OrvArfFilter params;
};
