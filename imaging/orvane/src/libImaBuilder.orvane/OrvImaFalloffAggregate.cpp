/*
 * Builds a one-operation graph node from a falloff operand's values. The operand's factory method
 * goes through orvCreateAggregate, while the constructor supplies only the step that makes the
 * operation; the base class checks the operand's type, wires the member and records a failure as
 * status.
 */
#include "OrvImaFalloffAggregate.h"

#include <new>

#include "ImaLensFalloffOperation.h"
#include "orvCreateAggregate.h"

namespace orv_ima_falloff_aggregate {

const char *const kOrvImaFalloffAggregateFile = "orvane/src/libImaBuilder.orvane/OrvImaFalloffAggregate";
const char *const kFunction = "OrvImaFalloffAggregate::OrvImaFalloffAggregate";
// The function named here replaces kFunction in the refusal only; errors 202 and 1 still carry
// kFunction.
const OrvImaOperandRefusal kNotFalloff{102, "OrvImaFalloffAggregate", "Can't get Falloff operand pointer"};

}  // namespace orv_ima_falloff_aggregate

OrvErrorPtr OrvFalloffOperand::createAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate) {
  return orvCreateAggregate<OrvFalloffOperand, OrvImaFalloffAggregate>(operand, aggregate, kOrvImaBuilderFunction, nullptr, "OrvImaFalloffAggregate",
                                                   kOrvImaBuilderFile);
}

OrvImaFalloffAggregate::OrvImaFalloffAggregate(const DroskSmartPtr<OrvOperand> &source)
    : OrvImaOperandAggregate("falloff") {
  using orv_ima_falloff_aggregate::kFunction;
  using orv_ima_falloff_aggregate::kOrvImaFalloffAggregateFile;
  buildMember(
      source, kFunction, kOrvImaFalloffAggregateFile, "Failed in 'new ImaMonadicOperationTC3'.",
      [](OrvFalloffOperand &falloff) {
        return new (std::nothrow) ImaLensFalloffOperation(DroskSmartPtr<ImaTransform>(), static_cast<float>(falloff.scale),
                                                          static_cast<float>(falloff.max), falloff.stops);
      },
      orv_ima_falloff_aggregate::kNotFalloff, false);
}

// The copy finds its operation again by label, so the label must stay the one the member was added
// under.
DroskSmartPtr<ImaTransform> OrvImaFalloffAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaFalloffAggregate(*this));
}
