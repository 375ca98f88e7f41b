/*
 * Builds a one-table parameter pack directly in the caller's pointer, so an error returned midway
 * can leave a pack there that lacks its operand; an exception clears it.
 */
#include "orvExportLut.h"

#include <new>

#include "OrvLut.h"
#include "orvNoError.h"

OrvErrorPtr orvExportLut(const std::string &packName, const std::string &operandName, std::int32_t rows,
                         std::int32_t columns, const std::int16_t *table, const char *function, const char *file,
                         OrvCapabilityParameterPackPtr &pack, const char *noLutMessage) noexcept {
  try {
    pack = OrvCapabilityParameterPackPtr(new (std::nothrow) OrvCapabilityParameterPack(packName));
    if (!pack) return OrvError::create(202, function, "Failed in 'new OrvCapabilityParameterPack'.", file, __LINE__);
    if (OrvErrorPtr status = pack->getError(); status != orvNoError) return status;
    // `std::nothrow` turns only a failed allocation of the object itself into null; an exception
    // thrown inside the constructor still reaches the catch below, which is why both checks are
    // needed.
    const OrvOperandPtr operand(new (std::nothrow) OrvLut<std::int16_t>(806, operandName, rows, columns, table));
    if (!operand) return OrvError::create(202, function, noLutMessage, file, __LINE__);
    if (OrvErrorPtr status = operand->getError(); status != orvNoError) return status;
    return pack->addOperand(operand);
  } catch (...) {
    pack = OrvCapabilityParameterPackPtr();
    return OrvError::create(1, function, "Exception occurred!", file, __LINE__);
  }
}
