// The operand of the Citras capability's tone table with its settings.
#pragma once

#include "OrvNamedOperand.h"
#include "OrvToneTable.h"
#include "OrvCitrasParams.h"

class OrvCitrasOperand : public OrvNamedOperand<OrvCitrasOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 930;

  // The record is copied, or its defaults taken; the table goes through
  // setToneLut, whose result is the status.
  OrvCitrasOperand(std::int32_t size = 0, const std::int16_t *tone = nullptr, const OrvCitrasParams *record = nullptr)
      : OrvNamedOperand("citras", 811), params(record != nullptr ? *record : OrvCitrasParams()) {
    setStatus(setToneLut(size, tone));
  }
  OrvErrorPtr setToneLut(std::int32_t size, const std::int16_t *tone) {
    return table.set(size, tone, "OrvCitrasOperand::setToneLut");
  }
  void fields(OrvFieldVisitor &visitor) {
    table.fields(visitor);
    params.fields(visitor);
  }
  bool fieldsAgree() const { return table.agrees(); }

  OrvToneTable table;
  OrvCitrasParams params;
};
