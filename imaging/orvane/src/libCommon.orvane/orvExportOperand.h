// How a capability exports its one operand: a new parameter pack of the
// capability's name holding the operand that `make` answers, handed to the
// caller only when both are whole. The caller's pack is cleared first.
#pragma once

#include <new>

#include "OrvCapabilityParameterPack.h"
#include "orvNoError.h"

// Code 202 "Failed in 'new OrvCapabilityParameterPack'." or
// `operandFailure` when either cannot be made, the pack's or the operand's
// status error or the append's, and for any exception code 1 "Exception
// occurred!". `make` answers a new operand or null.
template <class Make>
OrvErrorPtr orvExportOperand(const char *packName, const char *operandFailure, const char *function, const char *file,
                             OrvCapabilityParameterPackPtr &pack, Make &&make) noexcept {
  pack = OrvCapabilityParameterPackPtr();
  try {
    OrvCapabilityParameterPackPtr made(new (std::nothrow) OrvCapabilityParameterPack(packName));
    if (!made) return OrvError::create(202, function, "Failed in 'new OrvCapabilityParameterPack'.", file, __LINE__);
    if (OrvErrorPtr status = made->getError(); status != orvNoError) return status;
    OrvOperandPtr operand(make());
    if (!operand) return OrvError::create(202, function, operandFailure, file, __LINE__);
    if (OrvErrorPtr status = operand->getError(); status != orvNoError) return status;
    if (OrvErrorPtr error = made->addOperand(operand); error != orvNoError) return error;
    pack = made;
    return orvNoError;
  } catch (...) {
    return OrvError::create(1, function, "Exception occurred!", file, __LINE__);
  }
}
