#include "AllBandLutAggregate.h"

#include <new>

#include "OrvError.h"

namespace all_band_lut_aggregate {

const char *const kAllBandLutAggregateFile = "orvane/src/libImaBuilder.orvane/AllBandLutAggregate";
const char *const kFunction = "AllBandLutAggregate::AllBandLutAggregate";
const char *const kLabel = "lut operation";

}  // namespace all_band_lut_aggregate

AllBandLutAggregate::AllBandLutAggregate() {
  using all_band_lut_aggregate::kAllBandLutAggregateFile;
  using all_band_lut_aggregate::kFunction;
  try {
    lut = DroskSmartPtr<ImaLutOperation>(new (std::nothrow) ImaLutOperation());
    if (!lut) {
      setStatus(*OrvError::create(202, kFunction, "Failed in 'new ImaLutOperation'.", kAllBandLutAggregateFile,
                                  __LINE__));
      return;
    }
    lut->setLabel(all_band_lut_aggregate::kLabel);
    add(lut, false);
    aliasInput(lut->getInputCP(0), "input");
    aliasOutput(lut->getOutputCP(0), "output");
  } catch (...) {
    lut.release();
    setStatus(*OrvError::create(1, kFunction, "Caught exception.", kAllBandLutAggregateFile, __LINE__));
  }
}

AllBandLutAggregate::AllBandLutAggregate(const AllBandLutAggregate &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaTransformAggregate(other) {
  // A copy of one that failed to build has no member to find.
  if (memberCount() == 0) return;
  lut = DroskSmartPtr<ImaLutOperation>(
      dynamic_cast<ImaLutOperation *>(getTransform(all_band_lut_aggregate::kLabel).get()));
}

AllBandLutAggregate::~AllBandLutAggregate() {
  // The member goes before the aggregate's own teardown of its members.
  lut.release();
}

DroskSmartPtr<ImaTransform> AllBandLutAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new AllBandLutAggregate(*this));
}

void AllBandLutAggregate::setLut(const ConstDroskSmartPtr<Tsc1DLut> &table) {
  if (lut) lut->setLut(table);
}
