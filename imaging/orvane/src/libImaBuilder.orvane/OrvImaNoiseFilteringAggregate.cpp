/*
 * Builds a noise filter operation from fixed values, then writes the operand's coring level, boost
 * and filter size over the 12-bit ones. The base class checks the operand's type first, so neither
 * lambda runs for an operand of another class.
 */
#include "OrvImaNoiseFilteringAggregate.h"

#include <new>

#include "ImaEBPNoiseFilterOperation.h"
#include "setAttributeValue.h"

namespace orv_ima_noise_filtering_aggregate {

const char *const kOrvImaNoiseFilteringAggregateFile = "orvane/src/libImaBuilder.orvane/OrvImaNoiseFilteringAggregate";
const char *const kFunction = "OrvImaNoiseFilteringAggregate::OrvImaNoiseFilteringAggregate";

}  // namespace orv_ima_noise_filtering_aggregate

OrvImaNoiseFilteringAggregate::OrvImaNoiseFilteringAggregate(const DroskSmartPtr<OrvOperand> &source)
    : OrvImaOperandAggregate("noiseFiltering") {
  using orv_ima_noise_filtering_aggregate::kFunction;
  using orv_ima_noise_filtering_aggregate::kOrvImaNoiseFilteringAggregateFile;
  buildAndSetMember(
      source, kFunction, kOrvImaNoiseFilteringAggregateFile, "Failed in 'new ImaNoiseFilteringOperation'.",
      [](const OrvNoiseFilteringOperand &) {
        return new (std::nothrow) ImaEBPNoiseFilterOperation(DroskSmartPtr<ImaTransform>(), 20.0f, 700.0f, 2.0f, 5.0f,
                                                             10.0f, 20.0f, ImaPadOp::EXTEND, 0.0);
      },
      [](OrvNoiseFilteringOperand &filtering, ImaOperation &member) {
        // These writes come before the member is labelled and added. If one throws, the member is
        // released and the aggregate is left with error 1 and no alias points.
        setAttributeValue<float>(&member, "coringLevelRomm12", filtering.params.m_coringLevel);
        setAttributeValue<float>(&member, "boostRomm12", filtering.params.m_boost);
        setAttributeValue<float>(&member, "filterSizeRomm12", filtering.params.m_filterSize);
      });
}

DroskSmartPtr<ImaTransform> OrvImaNoiseFilteringAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaNoiseFilteringAggregate(*this));
}
