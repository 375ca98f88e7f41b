/*
 * Wires one operation into the aggregate and keeps a typed pointer to it, so that setKernel can
 * change its attributes directly. The label given at construction is also the key by which a copy
 * finds its operation.
 */
#include "ConvolutionAggregate.h"

#include "ImaConvolutionOperationBase.h"
#include "setAttributeValue.h"

namespace convolution_aggregate {

const char *const kLabel = "convolution operation";

}  // namespace convolution_aggregate

ConvolutionAggregate::ConvolutionAggregate()
    : operation(new ImaConvolutionOperation(DroskSmartPtr<ImaTransform>(), ImaConvolutionOperationBase::identityKernel(),
                                            ImaPadOp::EXTEND, true)) {
  operation->setLabel(convolution_aggregate::kLabel);
  add(DroskSmartPtr<ImaTransform>(operation.get()), false);
  aliasInput(operation->getInputCP(0), "input");
  aliasOutput(operation->getOutputCP(0), "output");
}

ConvolutionAggregate::ConvolutionAggregate(const ConvolutionAggregate &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaTransformAggregate(other) {
  // Looked up in this aggregate instead of taken from other, so that setKernel on a copy works on
  // the copy's member.
  operation = DroskSmartPtr<ImaConvolutionOperation>(
      dynamic_cast<ImaConvolutionOperation *>(getTransform(convolution_aggregate::kLabel).get()));
}

ConvolutionAggregate::~ConvolutionAggregate() {
  // The member goes before the aggregate's own teardown of its members.
  operation.release();
}

DroskSmartPtr<ImaTransform> ConvolutionAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new ConvolutionAggregate(*this));
}

void ConvolutionAggregate::setKernel(const ConstDroskSmartPtr<TscKernel> &kernel) {
  // Until the first call the operation keeps EXTEND and automatic clipping; later calls repeat
  // these two values and change just the kernel.
  setAttributeValue<ImaPadOp::Pad>(operation.get(), "pad", ImaPadOp::MIRROR);
  setAttributeValue<bool>(operation.get(), "autoClipping", false);
  setAttributeValue<ConstDroskSmartPtr<TscKernel>>(operation.get(), "kernel", kernel);
}
