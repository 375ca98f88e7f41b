// "ConvolutionByte": the convolution fixed to unsigned char samples; its
// borders are made by an internal "Pad4Byte" whose constant is "padValue"
// truncated toward zero (its low 8 bits).
#pragma once

#include "ImaConvolutionOperationBase.h"

template <class T>
class ImaConvolutionOperationT : public ImaConvolutionOperationBase {
 public:
  ImaConvolutionOperationT(const DroskSmartPtr<ImaTransform> &input, const ConstDroskSmartPtr<TscKernel> &kernel,
                           ImaPadOp::Pad pad, bool convolve);
  ImaConvolutionOperationT(const ImaConvolutionOperationT &other);
  ~ImaConvolutionOperationT() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;

 protected:
  DroskSmartPtr<ImaOperation> makePad(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom,
                                      ImaPadOp::Pad style, double value) const override;
};
