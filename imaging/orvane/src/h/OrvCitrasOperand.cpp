/*
 * Builds, copies and prints an operand that pairs a tone table with a settings record. The
 * constructor and later callers set the table through the same setToneLut, so both report errors
 * alike, and the dump shows the settings before the table.
 */
#include "OrvCitrasOperand.h"

#include <new>

#include "orvNoError.h"
#include "orvPrintLutLine.h"

namespace orv_citras_operand {

const char *const kOrvCitrasOperandFile = "src\\h\\OrvCitrasOperand";

}  // namespace orv_citras_operand

using orv_citras_operand::kOrvCitrasOperandFile;

OrvCitrasOperand::OrvCitrasOperand(std::int32_t size, const std::int16_t *tone, const OrvCitrasParams *record)
    : OrvNamedOperand("citras", 811), params(record != nullptr ? *record : OrvCitrasParams()) {
  // A constructor cannot return the error, so callers find it in the status.
  setStatus(setToneLut(size, tone));
}

OrvCitrasOperand::~OrvCitrasOperand() = default;

OrvErrorPtr OrvCitrasOperand::setToneLut(std::int32_t size, const std::int16_t *tone) {
  return table.setOwned(size, tone, "OrvCitrasOperand::setToneLut", "OrvCitrasOperand::seToneLut");
}

OrvErrorPtr OrvCitrasOperand::dup(OrvOperand *&copy) {
  return dupReporting(copy, "OrvCitrasOperand::dup", "Failed in 'new OrvCitrasOperand'.", kOrvCitrasOperandFile);
}

std::ostream &OrvCitrasOperand::print(std::ostream &stream) {
  stream << "OrvCitrasOperand\n"
         << "  name = " << name << "\n"
         << "  type = ORV_CITRAS_OPERAND\n"
         << params << "  lutSize = " << table.lutSize << "\n";
  // An empty vector's data() need not be null, so the missing table is passed as null explicitly.
  return orvPrintLutLine(stream, "  ToneLut = ", table.toneLut.empty() ? nullptr : table.toneLut.data(),
                         table.lutSize);
}
