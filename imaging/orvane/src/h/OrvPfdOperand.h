// The operand of the pedestal filter: the tone table its pedestal is mapped
// through, with the filter's settings (tags 3 and 4, then 101 to 108; the
// record's texts are not part of it).
#pragma once

#include <ostream>

#include "DroskSmartPtr.h"
#include "OrvNamedOperand.h"
#include "OrvToneTable.h"
#include "PfdParams.h"

class ImaTransform;

class OrvPfdOperand : public OrvNamedOperand<OrvPfdOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 946;

  // The record is copied, or its defaults taken; the table goes through
  // setToneLut, whose result is the status (so an operand made without a
  // table carries its 105 until tags with a table are read into it).
  OrvPfdOperand(std::int32_t size = 0, const std::int16_t *tone = nullptr, const PfdParams *record = nullptr);
  OrvPfdOperand(const OrvPfdOperand &other);
  ~OrvPfdOperand() override;

  // 105 for a size below 1 or no table (nothing changes); an allocation
  // failure leaves no table and is 202.
  OrvErrorPtr setToneLut(std::int32_t size, const std::int16_t *tone);
  // The render builder's aggregate for the operand (OrvImaPfdAggregate, made
  // by the render builder's module): 102 for an operand of another class, 202
  // when it cannot be made, 1 for anything else thrown.
  static OrvErrorPtr createAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate);
  OrvErrorPtr dup(OrvOperand *&copy) override;
  std::ostream &print(std::ostream &stream) override;
  // After a successful read the status says whether the operand now holds
  // a table, rather than keeping the blank operand's error.
  std::int32_t extractTags(TagPacker &packer) override;

  void fields(OrvFieldVisitor &visitor) {
    table.fields(visitor);
    params.fields(visitor);
  }
  bool fieldsAgree() const { return table.agrees(); }

  OrvToneTable table;
  PfdParams params;
};
