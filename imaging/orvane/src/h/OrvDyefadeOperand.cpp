/*
 * Builds, copies and prints an operand around a dye-fade record, going through OrvDyefadeResults
 * for the defaults and for the readable dump.
 */
#include "OrvDyefadeOperand.h"

#include <new>

#include "OrvDyefadeResults.h"
#include "orvNoError.h"

namespace orv_dyefade_operand {

const char *const kOrvDyefadeOperandFile = "src\\libDyefade.orvane\\OrvDyefadeOperand";

}  // namespace orv_dyefade_operand

// The temporary results object lives until params is initialised, so its record can be copied from
// it.
OrvDyefadeOperand::OrvDyefadeOperand(const OrvDyefadeRecord *record)
    : OrvNamedOperand("dyefade", 818), params(record != nullptr ? *record : OrvDyefadeResults().record()) {}

OrvErrorPtr OrvDyefadeOperand::dup(OrvOperand *&copy) {
  using orv_dyefade_operand::kOrvDyefadeOperandFile;
  const char *const function = "OrvDyefadeOperand::dup";
  try {
    // The nothrow form turns only a failed allocation of the operand itself into null; anything
    // thrown while constructing it reaches the catch below.
    OrvDyefadeOperand *made = new (std::nothrow) OrvDyefadeOperand(&params);
    if (made == nullptr)
      return OrvError::create(202, function, "Failed in 'new OrvDyefadeOperand'.", kOrvDyefadeOperandFile, __LINE__);
    // Assigned only on success, so after an error the caller's pointer is unchanged.
    copy = made;
    return orvNoError;
  } catch (...) {
    return OrvError::create(1, function, "Caught exception.", kOrvDyefadeOperandFile, __LINE__);
  }
}

std::ostream &OrvDyefadeOperand::print(std::ostream &stream) {
  stream << "OrvDyefadeOperand:\n  name = " << name << "\n  type = ORV_DYEFADE_OPERAND\n";
  return stream << OrvDyefadeResults::fromRecord(params) << "\n";
}
