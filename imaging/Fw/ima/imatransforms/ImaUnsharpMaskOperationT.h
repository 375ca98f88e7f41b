// The unsharp mask aggregate fixed to one sample type T (unsigned char,
// registered as "UnsharpMaskByte"; short, made directly): its members are
// of type T and its "padValue" is a T.
#pragma once

#include "ImaUnsharpMaskOperationBase.h"

template <class T>
class ImaUnsharpMaskOperationT : public ImaUnsharpMaskOperationBase {
 public:
  ImaUnsharpMaskOperationT(const DroskSmartPtr<ImaTransform> &input, const ConstDroskSmartPtr<TscKernel> &kernel,
                           double gain, ImaPadOp::Pad pad);
  ImaUnsharpMaskOperationT(const ImaUnsharpMaskOperationT &other);
  ~ImaUnsharpMaskOperationT() override;

  DroskSmartPtr<ImaTransform> clone() const override;

 protected:
  DroskSmartPtr<ImaOperation> createInnerOperation() override;
  DroskSmartPtr<ImaOperation> createPadOperation() override;
};
