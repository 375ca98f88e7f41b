#include "OrvImaCitrasAggregate.h"

#include <new>

#include "ImaCitrasOperationT.h"
#include "orvToneTableLut.h"

namespace orv_ima_citras_aggregate {

const char *const kOrvImaCitrasAggregateFile = "orvane/src/libImaBuilder.orvane/OrvImaCitras";
const char *const kFunction = "OrvImaCitrasAggregate::OrvImaCitrasAggregate";

}  // namespace orv_ima_citras_aggregate

OrvImaCitrasAggregate::OrvImaCitrasAggregate(const DroskSmartPtr<OrvOperand> &source)
    : OrvImaOperandAggregate("citras") {
  using orv_ima_citras_aggregate::kFunction;
  using orv_ima_citras_aggregate::kOrvImaCitrasAggregateFile;
  buildOverTable(
      source, kFunction, kOrvImaCitrasAggregateFile, "ImaCitrasOperationT",
      [](OrvCitrasOperand &citras) { return orvToneTableLut(citras.table); },
      [](OrvCitrasOperand &citras, const ConstDroskSmartPtr<Tsc1DLut> &table) {
        const OrvCitrasParams p = citras.params;
        // The operand has no clipping switch: the rendered picture
        // always stays within [minValue, maxValue].
        return new ImaCitrasOperationT<short>(DroskSmartPtr<ImaTransform>(), table, p.sigma, p.blockSize,
                                              p.minAvoidance, p.maxGradient, p.lowGradientThreshold,
                                              p.highGradientThreshold, true, p.minValue, p.maxValue);
      });
}

DroskSmartPtr<ImaTransform> OrvImaCitrasAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaCitrasAggregate(*this));
}
