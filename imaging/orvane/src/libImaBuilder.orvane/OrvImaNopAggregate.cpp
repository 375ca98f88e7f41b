#include "OrvImaNopAggregate.h"

#include <new>

#include "ImaNopOperation.h"
#include "OrvError.h"

namespace orv_ima_nop_aggregate {

const char *const kOrvImaNopAggregateFile = "orvane/src/libImaBuilder.orvane/OrvImaNop";
const char *const kFunction = "OrvImaNopAggregate::OrvImaNopAggregate";
const char *const kLabel = "nop";

}  // namespace orv_ima_nop_aggregate

OrvImaNopAggregate::OrvImaNopAggregate() {
  using orv_ima_nop_aggregate::kFunction;
  using orv_ima_nop_aggregate::kOrvImaNopAggregateFile;
  try {
    nop = DroskSmartPtr<ImaOperation>(new (std::nothrow) ImaNopOperation());
    if (!nop) {
      setStatus(*OrvError::create(202, kFunction, "Failed in 'new ImaNopOperation'.", kOrvImaNopAggregateFile,
                                  __LINE__));
      return;
    }
    nop->setLabel(orv_ima_nop_aggregate::kLabel);
    add(nop, false);
    aliasInput(nop->getInputCP(0), "input");
    aliasOutput(nop->getOutputCP(0), "output");
  } catch (...) {
    nop.release();
    setStatus(*OrvError::create(1, kFunction, "Caught exception.", kOrvImaNopAggregateFile, __LINE__));
  }
}

OrvImaNopAggregate::OrvImaNopAggregate(const OrvImaNopAggregate &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaTransformAggregate(other) {
  // A copy of one that failed to build has no member to find.
  if (memberCount() == 0) return;
  nop = DroskSmartPtr<ImaOperation>(dynamic_cast<ImaOperation *>(getTransform(orv_ima_nop_aggregate::kLabel).get()));
}

OrvImaNopAggregate::~OrvImaNopAggregate() {
  // The member goes before the aggregate's own teardown of its members.
  nop.release();
}

DroskSmartPtr<ImaTransform> OrvImaNopAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaNopAggregate(*this));
}
