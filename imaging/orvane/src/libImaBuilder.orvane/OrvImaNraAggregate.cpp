/*
 * Builds a noise reduction node over a lookup table made from the operand's rows and columns. The
 * constructor derives the top code value from the row count and makes the operation; the base
 * class refuses other operand classes, wires the member and then drops the operand.
 */
#include "OrvImaNraAggregate.h"

#include <cstdint>
#include <new>

#include "ImaNraOperation.h"
#include "orvBandTableLut.h"
#include "orvCreateAggregate.h"

namespace orv_ima_nra_aggregate {

const char *const kOrvImaNraAggregateFile = "orvane/src/libImaBuilder.orvane/OrvImaNraAggregate";
const char *const kFunction = "OrvImaNraAggregate::OrvImaNraAggregate";
const OrvImaOperandRefusal kNotNra{102, "OrvImaNraAggregate", "Can't get Nra operand pointer"};

}  // namespace orv_ima_nra_aggregate

OrvErrorPtr OrvNraOperand::createAggregate(const DroskSmartPtr<OrvOperand> &operand, DroskSmartPtr<ImaTransform> &aggregate) {
  return orvCreateAggregate<OrvNraOperand, OrvImaNraAggregate>(operand, aggregate, kOrvImaBuilderFunction, nullptr, "OrvImaNraAggregate",
                                                   kOrvImaBuilderFile);
}

OrvImaNraAggregate::OrvImaNraAggregate(const DroskSmartPtr<OrvOperand> &source) : OrvImaOperandAggregate("nra") {
  using orv_ima_nra_aggregate::kFunction;
  using orv_ima_nra_aggregate::kOrvImaNraAggregateFile;
  buildMember(
      source, kFunction, kOrvImaNraAggregateFile, "Failed in 'new ImaNraOperation'.",
      [](OrvNraOperand &nra) {
        // The table has one entry per code value, so its last entry is the
        // largest code value the reduction works up to.
        const auto maxValue = static_cast<std::int16_t>(nra.noiseRows - 1);
        // With 4096 rows maxValue is 4095; more than 32768 rows would not fit its 16-bit type. The
        // table is a copy, which is what allows the operand to be released afterwards. An
        // exception while making it ends as error 1, since 202 is given only for a null operation.
        return new (std::nothrow)
            ImaNraOperation(DroskSmartPtr<ImaTransform>(), orvBandTableLut(nra.noiseRows, nra.noiseCols, nra.noiseData),
                            nra.windowSize, 0, maxValue, nra.scaleFactor);
      },
      orv_ima_nra_aggregate::kNotNra, false);
}

DroskSmartPtr<ImaTransform> OrvImaNraAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaNraAggregate(*this));
}
