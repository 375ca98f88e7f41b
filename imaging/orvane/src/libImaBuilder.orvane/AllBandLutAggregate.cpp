/*
 * Hands the shared base its label, attribute class and names, and passes a table on only while the
 * base holds an operation.
 */
#include "AllBandLutAggregate.h"

AllBandLutAggregate::AllBandLutAggregate()
    : OrvImaMemberAggregate("lut operation", "ImaLutOperation", "AllBandLutAggregate::AllBandLutAggregate",
                            "orvane/src/libImaBuilder.orvane/AllBandLutAggregate") {}

DroskSmartPtr<ImaTransform> AllBandLutAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new AllBandLutAggregate(*this));
}

void AllBandLutAggregate::setLut(const ConstDroskSmartPtr<Tsc1DLut> &table) {
  if (member) member->setLut(table);
}
