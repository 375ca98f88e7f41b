// The operand of the pedestal filter's tone table with its settings.
#pragma once

#include "OrvNamedOperand.h"
#include "OrvToneTable.h"
#include "PfdParams.h"

class OrvPfdOperand : public OrvNamedOperand<OrvPfdOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 946;

  // The record is copied, or its defaults taken; the table goes through
  // setToneLut, whose result is the status.
  OrvPfdOperand(std::int32_t size = 0, const std::int16_t *tone = nullptr, const PfdParams *record = nullptr)
      : OrvNamedOperand("Pfd", 821), params(record != nullptr ? *record : PfdParams()) {
    setStatus(setToneLut(size, tone));
  }
  OrvErrorPtr setToneLut(std::int32_t size, const std::int16_t *tone) {
    return table.set(size, tone, "OrvPfdOperand::setToneLut");
  }
  void fields(OrvFieldVisitor &visitor) {
    table.fields(visitor);
    params.fields(visitor);
  }
  bool fieldsAgree() const { return table.agrees(); }

  OrvToneTable table;
  PfdParams params;
};
