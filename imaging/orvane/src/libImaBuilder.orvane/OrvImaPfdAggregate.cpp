#include "OrvImaPfdAggregate.h"

#include <algorithm>
#include <new>

#include "ImaPfdOperationT.h"
#include "orvCreateAggregate.h"
#include "orvToneTableLut.h"

namespace orv_ima_pfd_aggregate {

const char *const kOrvImaPfdAggregateFile = "orvane/src/libImaBuilder.orvane/OrvImaPfd";
const char *const kFunction = "OrvImaPfdAggregate::OrvImaPfdAggregate";

// The operand's pyramid settings; the pedestal sigma is the filter's own
// (0.9), whatever the operand carries.
PfdParams operationParams(const PfdParams &given) {
  PfdParams params;
  params.nLevels = given.nLevels;
  params.minPyramidDimension = given.minPyramidDimension;
  const std::size_t levels =
      std::min(static_cast<std::size_t>(std::max(given.nLevels, 0)), given.gradientThresholdVec.size());
  params.gradientThresholdVec.assign(given.gradientThresholdVec.begin(),
                                     given.gradientThresholdVec.begin() + static_cast<std::ptrdiff_t>(levels));
  params.residualThresholdFactor = given.residualThresholdFactor;
  params.nBaseFilterPasses = given.nBaseFilterPasses;
  params.controlSignalThreshold = given.controlSignalThreshold;
  params.controlSignalGain = given.controlSignalGain;
  return params;
}

}  // namespace orv_ima_pfd_aggregate

OrvErrorPtr OrvPfdOperand::createAggregate(const DroskSmartPtr<OrvOperand> &operand,
                                           DroskSmartPtr<ImaTransform> &aggregate) {
  return orvCreateAggregate<OrvPfdOperand, OrvImaPfdAggregate>(operand, aggregate, "OrvPfdOperand::createAggregate",
                                                               "Operand is not Pfd type.", "OrvImaPfdAggregate",
                                                               orv_ima_pfd_aggregate::kOrvImaPfdAggregateFile);
}

OrvImaPfdAggregate::OrvImaPfdAggregate(const DroskSmartPtr<OrvOperand> &source) : OrvImaOperandAggregate("pfd") {
  using orv_ima_pfd_aggregate::kFunction;
  using orv_ima_pfd_aggregate::kOrvImaPfdAggregateFile;
  buildOverTable(
      source, kFunction, kOrvImaPfdAggregateFile, "ImaPfdOperationT",
      [](OrvPfdOperand &pfd) { return orvToneTableLut(pfd.table); },
      [](OrvPfdOperand &pfd, const ConstDroskSmartPtr<Tsc1DLut> &table) {
        const PfdParams params = orv_ima_pfd_aggregate::operationParams(pfd.params);
        return new ImaPfdOperationT<short>(DroskSmartPtr<ImaTransform>(), table, &params);
      });
}

DroskSmartPtr<ImaTransform> OrvImaPfdAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaPfdAggregate(*this));
}
