// The separable unsharp mask fixed to one sample type T (unsigned char,
// short, float): the member operation of the unsharp mask aggregates.
#pragma once

#include "ImaUnsharpMaskSOperationBase.h"

template <class T>
class ImaUnsharpMaskSOperationT : public ImaUnsharpMaskSOperationBase {
 public:
  ImaUnsharpMaskSOperationT(const DroskSmartPtr<ImaTransform> &input, const ConstDroskSmartPtr<TscKernel> &kernel,
                            double gain, ImaPadOp::Pad pad);
  ImaUnsharpMaskSOperationT(const ImaUnsharpMaskSOperationT &other);
  ~ImaUnsharpMaskSOperationT() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  // The base's set-up, then an input of T samples (603).
  void setupTransform() override;
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;
};
