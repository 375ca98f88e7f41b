// "Pad4" fixed to one sample type T (unsigned char, short, float): "value"
// is a T, and the input and output must hold T samples. The unsigned char
// form is registered as "Pad4Byte"; the convolution and unsharp-mask
// operations put these in front of their filters.
#pragma once

#include "ImaPad4OperationBase.h"
#include "ImaPadValueOperation.h"

template <class T>
class ImaPad4OperationT : public ImaPadValueOperation<ImaPad4OperationBase, T> {
 public:
  ImaPad4OperationT(const DroskSmartPtr<ImaTransform> &input, const ImaValue &left, const ImaValue &right,
                    const ImaValue &top, const ImaValue &bottom, ImaPadOp::Pad style, T value);
  ImaPad4OperationT(const ImaPad4OperationT &other);
  ~ImaPad4OperationT() override;

  DroskSmartPtr<ImaTransform> clone() const override;
};
