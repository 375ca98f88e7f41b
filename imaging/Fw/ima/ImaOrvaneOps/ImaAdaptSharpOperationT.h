// The adaptive sharpening operation over samples of type T (signed 16-bit:
// short), the one the render builder makes from an adaptSharp operand.
#pragma once

#include "ImaAdaptSharpOperationBase.h"

template <class T>
class ImaAdaptSharpOperationT : public ImaAdaptSharpOperationBase {
 public:
  using ImaAdaptSharpOperationBase::ImaAdaptSharpOperationBase;
  // Every attribute copied, the noise table deeply, as double entries, so that the
  // copy stays valid when the original and its table are gone.
  ImaAdaptSharpOperationT(const ImaAdaptSharpOperationT &other);
  ~ImaAdaptSharpOperationT() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override { return "ImaAdaptSharpOperationT<short>"; }
  // The base's set-up, then the input must carry T (603).
  void setupTransform() override;
  // A kernel over the matching input with a copy of the current settings.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};

extern template class ImaAdaptSharpOperationT<short>;
