// The operand "citras" (type 811) of the Citras capability: the scene's
// tone table (tags 3 and 4) with the settings of the block-average tone
// operation (tags 101 to 108), from which the render builder makes that
// operation.
#pragma once

#include <ostream>

#include "OrvCitrasParams.h"
#include "OrvNamedOperand.h"
#include "OrvToneTable.h"

class OrvCitrasOperand : public OrvNamedOperand<OrvCitrasOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 930;

  // The record is copied, or its defaults taken; the table goes through
  // setToneLut, whose result is the status.
  OrvCitrasOperand(std::int32_t size = 0, const std::int16_t *tone = nullptr, const OrvCitrasParams *record = nullptr);
  ~OrvCitrasOperand() override;

  // A copy of the table: 105 for a size below 1 or no table (nothing
  // changes); a failed allocation leaves no table and is 202.
  OrvErrorPtr setToneLut(std::int32_t size, const std::int16_t *tone);
  // A new operand made from this one's table and record.
  OrvErrorPtr dup(OrvOperand *&copy) override;
  std::ostream &print(std::ostream &stream) override;

  void fields(OrvFieldVisitor &visitor) {
    table.fields(visitor);
    params.fields(visitor);
  }
  bool fieldsAgree() const { return table.agrees(); }

  OrvToneTable table;
  OrvCitrasParams params;
};
