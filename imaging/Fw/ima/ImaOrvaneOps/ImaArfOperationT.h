// The Arf operation over samples of type T (signed 16-bit: short), the one
// the render builder makes from an arf operand.
#pragma once

#include "ImaArfOperationBase.h"

template <class T>
class ImaArfOperationT : public ImaArfOperationBase {
 public:
  using ImaArfOperationBase::ImaArfOperationBase;
  // Every attribute copied, the tone table deeply, as 16-bit entries, so that the
  // copy stays valid when the original and its table are gone.
  ImaArfOperationT(const ImaArfOperationT &other);
  ~ImaArfOperationT() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaArfOperationT<short>"; }
  // The base's set-up, then both primary points must carry T (603).
  void setupTransform() override;
  // A kernel over the matching input with the current table and settings.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};

extern template class ImaArfOperationT<short>;
