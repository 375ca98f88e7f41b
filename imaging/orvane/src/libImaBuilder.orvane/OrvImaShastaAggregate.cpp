#include "OrvImaShastaAggregate.h"

#include <new>
#include <string>

#include "ImaShastaOperationT.h"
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

OrvImaShastaAggregate::OrvImaShastaAggregate(const DroskSmartPtr<OrvOperand> &source)
    : OrvImaOperandAggregate("shasta") {
  using orv_ima_shasta_aggregate::kFunction;
  using orv_ima_shasta_aggregate::kOrvImaShastaAggregateFile;
  build(source, kFunction, kOrvImaShastaAggregateFile,
        [](OrvShastaOperand &shasta, DroskSmartPtr<ImaOperation> &made) -> OrvErrorPtr {
          // Only the engine's own parts of the records go to the operation.
          const ShastaParams params = shasta.params;
          const ShastaResults results = shasta.results;
          const std::string debugDir = shasta.getDebugDir(), debugName = shasta.getDebugName();
          try {
            made = DroskSmartPtr<ImaOperation>(
                new ImaShastaOperationT<short>(DroskSmartPtr<ImaTransform>(), &params, &results, debugDir.c_str(),
                                               debugName.c_str(), shasta.getDebugLevel()));
          } catch (const std::bad_alloc &) {
            return OrvError::create(202, kFunction, "Failed in 'new ImaShastaOperationT'.", kOrvImaShastaAggregateFile,
                                    __LINE__);
          }
          return orvNoError;
        });
}

DroskSmartPtr<ImaTransform> OrvImaShastaAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaShastaAggregate(*this));
}
