#include "OrvImaShastaAggregate.h"

#include <new>

#include "ImaShastaOperationT.h"
#include "orvAliasSoleMember.h"
#include "orvCreateAggregate.h"

namespace orv_ima_shasta_aggregate {

const char *const kOrvImaShastaAggregateFile = "orvane/src/libImaBuilder.orvane/OrvImaShasta";
const char *const kFunction = "OrvImaShastaAggregate::OrvImaShastaAggregate";

}  // namespace orv_ima_shasta_aggregate

OrvErrorPtr OrvShastaOperand::createAggregate(const DroskSmartPtr<OrvOperand> &operand,
                                              DroskSmartPtr<ImaTransform> &aggregate) {
  return orvCreateAggregate<OrvShastaOperand, OrvImaShastaAggregate>(
      operand, aggregate, "OrvShastaOperand::createAggregate", "Operand is not Shasta type.", "OrvImaShastaAggregate",
      orv_ima_shasta_aggregate::kOrvImaShastaAggregateFile);
}

OrvImaShastaAggregate::OrvImaShastaAggregate(const DroskSmartPtr<OrvOperand> &source) {
  using orv_ima_shasta_aggregate::kFunction;
  using orv_ima_shasta_aggregate::kOrvImaShastaAggregateFile;
  try {
    auto *shasta = dynamic_cast<OrvShastaOperand *>(source.get());
    if (shasta == nullptr) {
      setStatus(*OrvError::create(105, kFunction, "OrvOperandPtr is wrong type.", kOrvImaShastaAggregateFile, __LINE__));
      return;
    }
    operand = DroskSmartPtr<OrvShastaOperand>(shasta);
    // Only the engine's own parts of the records go to the operation.
    const ShastaParams params = shasta->params;
    const ShastaResults results = shasta->results;
    const std::string debugDir = shasta->getDebugDir(), debugName = shasta->getDebugName();
    try {
      operation = DroskSmartPtr<ImaOperation>(new ImaShastaOperationT<short>(
          DroskSmartPtr<ImaTransform>(), &params, &results, debugDir.c_str(), debugName.c_str(),
          shasta->getDebugLevel()));
    } catch (const std::bad_alloc &) {
      setStatus(*OrvError::create(202, kFunction, "Failed in 'new ImaShastaOperationT'.", kOrvImaShastaAggregateFile,
                                  __LINE__));
      return;
    }
    orvAliasSoleMember(*this, operation, "shasta");
  } catch (...) {
    operation.release();
    setStatus(*OrvError::create(1, kFunction, "Caught exception.", kOrvImaShastaAggregateFile, __LINE__));
  }
}

OrvImaShastaAggregate::OrvImaShastaAggregate(const OrvImaShastaAggregate &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaTransformAggregate(other), operand(other.operand) {
  operation = DroskSmartPtr<ImaOperation>(dynamic_cast<ImaOperation *>(getTransform("shasta").get()));
}

OrvImaShastaAggregate::~OrvImaShastaAggregate() { operation.release(); }

DroskSmartPtr<ImaTransform> OrvImaShastaAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaShastaAggregate(*this));
}
