/*
 * Builds a gamma operation with fixed starting values and then replaces some of them with the
 * operand's settings, by attribute name. The base class calls the two lambdas in that order and
 * wires the member only when both succeed; otherwise the aggregate holds a status and no member.
 */
#include "OrvImaNeutralGammaAdjustAggregate.h"

#include <new>

#include "ImaEBPGammaOperation.h"
#include "setAttributeValue.h"

namespace orv_ima_neutral_gamma_adjust_aggregate {

const char *const kOrvImaNeutralGammaAdjustAggregateFile =
    "orvane/src/libImaBuilder.orvane/OrvImaNeutralGammaAdjustAggregate";
const char *const kFunction = "OrvImaNeutralGammaAdjustAggregate::OrvImaNeutralGammaAdjustAggregate";

}  // namespace orv_ima_neutral_gamma_adjust_aggregate

OrvImaNeutralGammaAdjustAggregate::OrvImaNeutralGammaAdjustAggregate(const DroskSmartPtr<OrvOperand> &source)
    : OrvImaOperandAggregate("gammaAdjust") {
  using orv_ima_neutral_gamma_adjust_aggregate::kFunction;
  using orv_ima_neutral_gamma_adjust_aggregate::kOrvImaNeutralGammaAdjustAggregateFile;
  // Both lambdas run while the operand is still held, and it is let go right after them, so the
  // second must hand over values and not pointers into the operand.
  buildAndSetMember(
      source, kFunction, kOrvImaNeutralGammaAdjustAggregateFile, "Failed in 'new ImaNeutralGammaAdjustOperation'.",
      [](const OrvNeutralGammaAdjustOperand &) {
        return new (std::nothrow)
            ImaEBPGammaOperation(DroskSmartPtr<ImaTransform>(), 0.7, 2.0, 39.06, 30.07, 48.82, 39.84, 0.75, 0.5, 0.6);
      },
      [](OrvNeutralGammaAdjustOperand &gamma, ImaOperation &member) {
        // The type is spelled out in these calls, so the value passed is a double whatever the
        // field's own type.
        setAttributeValue<double>(&member, "gammaLowThreshold", gamma.params.m_lowThreshold);
        setAttributeValue<double>(&member, "gammaHighThreshold", gamma.params.m_highThreshold);
        setAttributeValue<double>(&member, "meanLowThresholdPercentRomm12", gamma.params.m_meanLowThresholdPercent);
        setAttributeValue<double>(&member, "meanHighThresholdPercentRomm12", gamma.params.m_meanHighThresholdPercent);
        setAttributeValue<double>(&member, "edgeThreshold", gamma.params.m_edgeThreshold);
        setAttributeValue<double>(&member, "citrasScalarRomm12", gamma.params.m_citrasScalar);
      });
}

DroskSmartPtr<ImaTransform> OrvImaNeutralGammaAdjustAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaNeutralGammaAdjustAggregate(*this));
}
