// The graph node of a kernel operand: one "Convolution" operation labelled
// "convolution operation", made with the registered classes' identity
// kernel, padding by extension and automatic clipping, until the builder
// hands it the operand's kernel.
#pragma once

#include "DroskSmartPtr.h"
#include "ImaConvolutionOperation.h"
#include "ImaTransformAggregate.h"
#include "TscKernel.h"

class ConvolutionAggregate : public ImaTransformAggregate {
 public:
  // Exceptions while making or wiring the member reach the caller.
  ConvolutionAggregate();
  ConvolutionAggregate(const ConvolutionAggregate &other);
  ~ConvolutionAggregate() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  // The operand's kernel, with mirrored borders and no automatic clipping
  // (plain clipping stays on).
  void setKernel(const ConstDroskSmartPtr<TscKernel> &kernel);

 private:
  DroskSmartPtr<ImaConvolutionOperation> operation;
};
