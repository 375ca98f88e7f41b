// The dye-fade correction a capability exports: the analysis results, held
// as the record's sixty-four words. Its construction, copy and dump are the
// dye-fade capability's (its module builds OrvDyefadeOperand.cpp), which
// owns the results the words hold.
#pragma once

#include <ostream>

#include "DroskSmartPtr.h"
#include "OrvDyefadeRecord.h"
#include "OrvNamedOperand.h"

class ImaTransform;

class OrvDyefadeOperand : public OrvNamedOperand<OrvDyefadeOperand> {
 public:
  static constexpr std::int32_t kGroupCode = 938;

  // A copy of the given record; without one, the results' defaults (the
  // modifier 1.0 and both flags set, every other word 0).
  explicit OrvDyefadeOperand(const OrvDyefadeRecord *record = nullptr);
  // A new operand of the same record, named "dyefade" with type 818 again:
  // 202 "Failed in 'new OrvDyefadeOperand'." when it cannot be made, 1
  // "Caught exception." for anything else thrown.
  OrvErrorPtr dup(OrvOperand *&copy) override;
  // "OrvDyefadeOperand:", the name and type lines, the results and an empty
  // line.
  std::ostream &print(std::ostream &stream) override;
  void fields(OrvFieldVisitor &visitor) { params.fields(visitor); }
  // The render builder's aggregate for the operand (OrvImaDyefadeAggregate,
  // made by the render builder's module): 102 for an operand of another
  // class, 202 when it cannot be made, 1 for anything else thrown.
  static OrvErrorPtr createAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate);

  OrvDyefadeRecord params;
};
