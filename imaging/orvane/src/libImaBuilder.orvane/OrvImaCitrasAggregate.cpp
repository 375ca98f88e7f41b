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
  build(source, kFunction, kOrvImaCitrasAggregateFile,
        [](OrvCitrasOperand &citras, DroskSmartPtr<ImaOperation> &made) -> OrvErrorPtr {
          const OrvCitrasParams p = citras.params;
          ConstDroskSmartPtr<Tsc1DLut> table;
          try {
            table = orvToneTableLut(citras.table);
          } catch (const std::bad_alloc &) {
            return OrvError::create(202, kFunction, "Failed in 'new Tsc1DLutT'.", kOrvImaCitrasAggregateFile, __LINE__);
          }
          try {
            // The operand has no clipping switch: the rendered picture always
            // stays within [minValue, maxValue].
            made = DroskSmartPtr<ImaOperation>(new ImaCitrasOperationT<short>(
                DroskSmartPtr<ImaTransform>(), table, p.sigma, p.blockSize, p.minAvoidance, p.maxGradient,
                p.lowGradientThreshold, p.highGradientThreshold, true, p.minValue, p.maxValue));
          } catch (const std::bad_alloc &) {
            return OrvError::create(202, kFunction, "Failed in 'new ImaCitrasOperationT'.", kOrvImaCitrasAggregateFile,
                                    __LINE__);
          }
          return orvNoError;
        });
}

DroskSmartPtr<ImaTransform> OrvImaCitrasAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaCitrasAggregate(*this));
}
