// The dye-fade operation over samples of type T (signed 16-bit: short),
// the one the render builder makes from a dyefade operand. It has no
// registry entry: only the builder's aggregate makes it, with its record.
#pragma once

#include "ImaDyefadeOperationBase.h"

template <class T>
class ImaDyefadeOperationT : public ImaDyefadeOperationBase {
 public:
  using ImaDyefadeOperationBase::ImaDyefadeOperationBase;
  ImaDyefadeOperationT(const ImaDyefadeOperationT &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaDyefadeOperationBase(other) {}
  ~ImaDyefadeOperationT() override;

  // A new operation with the default values and no source.
  static DroskSmartPtr<ImaTransform> makeDefault();

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaDyefadeOperationT<short>"; }
  // The base's set-up, then both primary points must carry T (603).
  void setupTransform() override;
  // A kernel over the matching input with a copy of the current values.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};

extern template class ImaDyefadeOperationT<short>;
