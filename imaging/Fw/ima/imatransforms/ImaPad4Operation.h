// "Pad4": a border width per side of an unsigned char, short or float
// image, with a real constant for CONSTANT borders.
#pragma once

#include "ImaPad4OperationBase.h"
#include "ImaPadValueOperation.h"

class ImaPad4Operation : public ImaPadValueOperation<ImaPad4OperationBase, double> {
 public:
  ImaPad4Operation(const DroskSmartPtr<ImaTransform> &input, const ImaValue &left, const ImaValue &right,
                   const ImaValue &top, const ImaValue &bottom, ImaPadOp::Pad style, double value);
  ImaPad4Operation(const ImaPad4Operation &other);
  ~ImaPad4Operation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
};
