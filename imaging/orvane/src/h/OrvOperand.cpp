/*
 * Gives operands a fallback printout, which takes name and type from the virtual getters, and a
 * length-checked name reader for their tag reading.
 */
#include "OrvOperand.h"

#include "orvReadPackName.h"

OrvOperand::~OrvOperand() = default;

std::ostream &OrvOperand::print(std::ostream &stream) {
  stream << "Base OrvOperand:" << std::endl
         << "  name  = " << getName() << std::endl
         << "  type  = " << getType() << std::endl;
  return stream;
}

std::int32_t OrvOperand::readOperandName(const TagEntry &entry, std::string &name) {
  if (orvReadPackName(entry, name)) return 0;
  setStatus(OrvError::create(105, "OrvOperand::extractTags", "Operand name is longer than 1023 characters.",
                             "src/h/OrvOperand", __LINE__));
  // The error itself is in the status; OrvTableOperand's field callback passes this -1 on.
  return -1;
}
