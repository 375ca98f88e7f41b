// The graph node of a look-up-table operand: one LUT operation labelled
// "lut operation" between the aliases "input" and "output", mapping every
// band through the table handed to it (one curve serves every band).
#pragma once

#include "ImaLutOperation.h"
#include "OrvImaMemberAggregate.h"
#include "Tsc1DLut.h"

class AllBandLutAggregate : public OrvImaMemberAggregate<ImaLutOperation> {
 public:
  // Without a table until setLut. A failure to make the operation is the
  // status (202 "Failed in 'new ImaLutOperation'." or 1 "Caught
  // exception."), and such an aggregate has no points.
  AllBandLutAggregate();
  AllBandLutAggregate(const AllBandLutAggregate &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), OrvImaMemberAggregate(other) {}

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "AllBandLutAggregate"; }

  // The operation's "lut" attribute; nothing without an operation.
  void setLut(const ConstDroskSmartPtr<Tsc1DLut> &table);
};
