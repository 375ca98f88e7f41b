// "Pad": the same border width on every side of an unsigned char, short or
// float image, with a real constant for CONSTANT borders.
#pragma once

#include "ImaPadOperationBase.h"
#include "ImaPadValueOperation.h"

class ImaPadOperation : public ImaPadValueOperation<ImaPadOperationBase, double> {
 public:
  ImaPadOperation(const DroskSmartPtr<ImaTransform> &input, const ImaValue &width, ImaPadOp::Pad style, double value);
  ImaPadOperation(const ImaPadOperation &other);
  ~ImaPadOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
};
