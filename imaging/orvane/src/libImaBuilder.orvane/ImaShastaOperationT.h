// The Shasta tone-scale operation over samples of type T (signed 16-bit:
// short), the one the render builder makes from a "shasta" operand: each
// render makes an ImaShastaOp<T> from the current attributes.
#pragma once

#include "ImaShastaOperationBase.h"

template <class T>
class ImaShastaOperationT : public ImaShastaOperationBase {
 public:
  using ImaShastaOperationBase::ImaShastaOperationBase;
  ImaShastaOperationT(const ImaShastaOperationT &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaShastaOperationBase(other) {}
  ~ImaShastaOperationT() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaShastaOperationT<short>"; }
  // The base's set-up, then the primary input must carry T (603).
  void setupTransform() override;
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};

extern template class ImaShastaOperationT<short>;
