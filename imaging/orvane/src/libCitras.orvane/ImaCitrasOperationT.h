// The Citras operation over samples of type T (signed 16-bit: short), the
// one the render builder makes from the "citras" operand.
#pragma once

#include "ImaCitrasOperationBase.h"

template <class T>
class ImaCitrasOperationT : public ImaCitrasOperationBase {
 public:
  using ImaCitrasOperationBase::ImaCitrasOperationBase;
  // The copy's tone table is its own, converted to 16-bit entries whatever
  // the source's table holds.
  ImaCitrasOperationT(const ImaCitrasOperationT &other);
  ~ImaCitrasOperationT() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaCitrasOperationT"; }
  // The base's set-up, then both primary points must carry T (603).
  void setupTransform() override;
  // A kernel made from the current attributes over the matching input.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};

extern template class ImaCitrasOperationT<short>;
