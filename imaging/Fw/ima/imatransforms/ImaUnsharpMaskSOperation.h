// "UnsharpMaskS": the separable unsharp mask of an unsigned char, short or
// float image, the kernel's sample type following the output's per tile.
#pragma once

#include "ImaUnsharpMaskSOperationBase.h"

class ImaUnsharpMaskSOperation : public ImaUnsharpMaskSOperationBase {
 public:
  ImaUnsharpMaskSOperation(const DroskSmartPtr<ImaTransform> &input, const ConstDroskSmartPtr<TscKernel> &kernel,
                           double gain, ImaPadOp::Pad pad);
  ImaUnsharpMaskSOperation(const ImaUnsharpMaskSOperation &other);
  ~ImaUnsharpMaskSOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  // The base's set-up, then an input the operation can switch on (603).
  void setupTransform() override;
  // ImaError 118 for an output that is not unsigned char, short or float.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};
