// The factory behind an operand's createAggregate: the aggregate built from
// the operand, whose own status is left for the render to show. Failures,
// in the factory's name and source file: 102 `notMine` for an operand of
// another class (no check without `notMine`: the aggregate then refuses it
// in its status), 202 "Failed in 'new <Aggregate>'." (" Caught bad_alloc."
// added when memory ran out while building, or `badAllocText` instead when
// given), 1 "Caught exception." for anything else thrown; the out-argument
// is then left as it was.
#pragma once

#include <new>
#include <string>

#include "DroskSmartPtr.h"
#include "ImaTransform.h"
#include "OrvError.h"
#include "OrvOperand.h"
#include "orvNoError.h"

// Where the render builder's own refusals of an operand point.
inline constexpr const char *kOrvImaBuilderFunction = "OrvImaBuilder::getImaTransformGroup";
inline constexpr const char *kOrvImaBuilderFile = "orvane/src/libImaBuilder.orvane/OrvImaBuilder";

template <class Operand, class Aggregate>
OrvErrorPtr orvCreateAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate,
                               const char *function, const char *notMine, const char *aggregateName, const char *file,
                               const char *badAllocText = nullptr) {
  const std::string failed = std::string("Failed in 'new ") + aggregateName + "'.";
  try {
    if (notMine != nullptr && dynamic_cast<Operand *>(operand.get()) == nullptr)
      return OrvError::create(102, function, notMine, file, __LINE__);
    DroskSmartPtr<ImaTransform> made(new (std::nothrow) Aggregate(operand));
    if (made.isNull()) return OrvError::createFromString(202, function, failed, file, __LINE__);
    aggregate = made;
    return orvNoError;
  } catch (const std::bad_alloc &) {
    return OrvError::createFromString(202, function,
                                      badAllocText != nullptr ? std::string(badAllocText) : failed + " Caught bad_alloc.",
                                      file, __LINE__);
  } catch (...) {
    return OrvError::create(1, function, "Caught exception.", file, __LINE__);
  }
}
