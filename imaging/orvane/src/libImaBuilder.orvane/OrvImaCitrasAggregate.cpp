#include "OrvImaCitrasAggregate.h"

#include <new>

#include "ImaCitrasOperationT.h"
#include "orvAliasSoleMember.h"
#include "orvToneTableLut.h"

namespace orv_ima_citras_aggregate {

const char *const kOrvImaCitrasAggregateFile = "orvane/src/libImaBuilder.orvane/OrvImaCitras";
const char *const kFunction = "OrvImaCitrasAggregate::OrvImaCitrasAggregate";

}  // namespace orv_ima_citras_aggregate

OrvImaCitrasAggregate::OrvImaCitrasAggregate(const DroskSmartPtr<OrvOperand> &source) {
  using orv_ima_citras_aggregate::kFunction;
  using orv_ima_citras_aggregate::kOrvImaCitrasAggregateFile;
  const auto fail = [this](std::uint32_t code, const char *message, std::int32_t line) {
    setStatus(*OrvError::create(code, kFunction, message, kOrvImaCitrasAggregateFile, line));
  };
  try {
    auto *citras = dynamic_cast<OrvCitrasOperand *>(source.get());
    if (citras == nullptr) {
      fail(105, "OrvOperandPtr is wrong type.", __LINE__);
      return;
    }
    operand = source;
    const OrvCitrasParams p = citras->params;
    ConstDroskSmartPtr<Tsc1DLut> table;
    try {
      table = orvToneTableLut(citras->table);
    } catch (const std::bad_alloc &) {
      fail(202, "Failed in 'new Tsc1DLutT'.", __LINE__);
      return;
    }
    try {
      // The operand has no clipping switch: the rendered picture always
      // stays within [minValue, maxValue].
      operation = DroskSmartPtr<ImaOperation>(new ImaCitrasOperationT<short>(
          DroskSmartPtr<ImaTransform>(), table, p.sigma, p.blockSize, p.minAvoidance, p.maxGradient,
          p.lowGradientThreshold, p.highGradientThreshold, true, p.minValue, p.maxValue));
    } catch (const std::bad_alloc &) {
      fail(202, "Failed in 'new ImaCitrasOperationT'.", __LINE__);
      return;
    }
    orvAliasSoleMember(*this, operation, "citras");
  } catch (...) {
    operation.release();
    fail(1, "Caught exception.", __LINE__);
  }
}

OrvImaCitrasAggregate::OrvImaCitrasAggregate(const OrvImaCitrasAggregate &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaTransformAggregate(other), operand(other.operand) {
  operation = DroskSmartPtr<ImaOperation>(dynamic_cast<ImaOperation *>(getTransform("citras").get()));
}

OrvImaCitrasAggregate::~OrvImaCitrasAggregate() { operation.release(); }

DroskSmartPtr<ImaTransform> OrvImaCitrasAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaCitrasAggregate(*this));
}
