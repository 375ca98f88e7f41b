// "Convolution": convolves an unsigned char, short or float image with a
// kernel, the pixel kernel's sample type following the output's per tile.
// Its borders are made by an internal "Pad4" of real constant "padValue".
#pragma once

#include "ImaConvolutionOperationBase.h"

class ImaConvolutionOperation : public ImaConvolutionOperationBase {
 public:
  ImaConvolutionOperation(const DroskSmartPtr<ImaTransform> &input, const ConstDroskSmartPtr<TscKernel> &kernel,
                          ImaPadOp::Pad pad, bool convolve);
  ImaConvolutionOperation(const ImaConvolutionOperation &other);
  ~ImaConvolutionOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  // ImaError 118 for an output that is not unsigned char, short or float.
  DroskSmartPtr<ImaImageOp> determineOp(const ImaTileId &id, std::int32_t n) override;

 protected:
  DroskSmartPtr<ImaOperation> makePad(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom,
                                      ImaPadOp::Pad style, double value) const override;
};
