// "UnsharpMask": the unsharp mask aggregate whose members' sample type
// (unsigned char, short or float) follows the input at each set-up; its
// "padValue" is real and taken by the pad member as that type keeps it.
#pragma once

#include "ImaUnsharpMaskOperationBase.h"

class ImaUnsharpMaskOperation : public ImaUnsharpMaskOperationBase {
 public:
  ImaUnsharpMaskOperation(const DroskSmartPtr<ImaTransform> &input, const ConstDroskSmartPtr<TscKernel> &kernel,
                          double gain, ImaPadOp::Pad pad);
  ImaUnsharpMaskOperation(const ImaUnsharpMaskOperation &other);
  ~ImaUnsharpMaskOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;

 protected:
  // ImaError 118 for an input that is not unsigned char, short or float.
  DroskSmartPtr<ImaOperation> createInnerOperation() override;
  DroskSmartPtr<ImaOperation> createPadOperation() override;
};
