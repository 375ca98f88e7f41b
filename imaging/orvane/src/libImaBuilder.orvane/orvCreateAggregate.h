// The factory behind an operand's createAggregate: the aggregate built from
// the operand, whose own status is left for the render to show. Failures,
// in the factory's name and source file: 102 `notMine` for an operand of
// another class, 202 "Failed in 'new <Aggregate>'." (" Caught bad_alloc."
// added when memory ran out while building), 1 "Caught exception." for
// anything else thrown; the out-argument is then left as it was.
#pragma once

#include <new>
#include <string>

#include "DroskSmartPtr.h"
#include "ImaTransform.h"
#include "OrvError.h"
#include "OrvOperand.h"
#include "orvNoError.h"

template <class Operand, class Aggregate>
OrvErrorPtr orvCreateAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate,
                               const char *function, const char *notMine, const char *aggregateName, const char *file) {
  const std::string failed = std::string("Failed in 'new ") + aggregateName + "'.";
  try {
    if (dynamic_cast<Operand *>(operand.get()) == nullptr)
      return OrvError::create(102, function, notMine, file, __LINE__);
    DroskSmartPtr<ImaTransform> made(new (std::nothrow) Aggregate(operand));
    if (made.isNull()) return OrvError::createFromString(202, function, failed, file, __LINE__);
    aggregate = made;
    return orvNoError;
  } catch (const std::bad_alloc &) {
    return OrvError::createFromString(202, function, failed + " Caught bad_alloc.", file, __LINE__);
  } catch (...) {
    return OrvError::create(1, function, "Caught exception.", file, __LINE__);
  }
}
