// The Asea operation over samples of type T (signed 16-bit: short), the
// one the render builder makes from the "asea" operand.
#pragma once

#include "ImaAseaOperationBase.h"

template <class T>
class ImaAseaOperationT : public ImaAseaOperationBase {
 public:
  using ImaAseaOperationBase::ImaAseaOperationBase;
  ImaAseaOperationT(const ImaAseaOperationT &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaAseaOperationBase(other) {}
  ~ImaAseaOperationT() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaAseaOperationT"; }
  // The base's set-up, then both primary points must carry T (603).
  void setupTransform() override;
  // A kernel made from the current attributes over the matching input.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};

extern template class ImaAseaOperationT<short>;
