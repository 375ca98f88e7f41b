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
  setStatus(setToneLut(size, tone));
}

OrvCitrasOperand::~OrvCitrasOperand() = default;

OrvErrorPtr OrvCitrasOperand::setToneLut(std::int32_t size, const std::int16_t *tone) {
  return table.setOwned(size, tone, "OrvCitrasOperand::setToneLut", "OrvCitrasOperand::seToneLut");
}

OrvErrorPtr OrvCitrasOperand::dup(OrvOperand *&copy) {
  const char *const function = "OrvCitrasOperand::dup";
  try {
    auto *made = new (std::nothrow) OrvCitrasOperand(table.lutSize, table.toneLut.data(), &params);
    if (made == nullptr)
      return OrvError::create(202, function, "Failed in 'new OrvCitrasOperand'.", kOrvCitrasOperandFile, __LINE__);
    copy = made;
    return orvNoError;
  } catch (const std::bad_alloc &) {
    return OrvError::create(1, function, "Failed in 'new OrvCitrasOperand'.", kOrvCitrasOperandFile, __LINE__);
  } catch (...) {
    return OrvError::create(1, function, "Caught exception.", kOrvCitrasOperandFile, __LINE__);
  }
}

std::ostream &OrvCitrasOperand::print(std::ostream &stream) {
  stream << "OrvCitrasOperand\n"
         << "  name = " << name << "\n"
         << "  type = ORV_CITRAS_OPERAND\n"
         << params << "  lutSize = " << table.lutSize << "\n";
  return orvPrintLutLine(stream, "  ToneLut = ", table.toneLut.empty() ? nullptr : table.toneLut.data(),
                         table.lutSize);
}
