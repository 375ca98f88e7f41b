// "Pad" fixed to one sample type T (unsigned char, short, unsigned short):
// "value" is a T, and the input and output must hold T samples. The
// unsigned char form is registered as "PadByte".
#pragma once

#include "ImaPadOperationBase.h"
#include "ImaPadValueOperation.h"

template <class T>
class ImaPadOperationT : public ImaPadValueOperation<ImaPadOperationBase, T> {
 public:
  ImaPadOperationT(const DroskSmartPtr<ImaTransform> &input, const ImaValue &width, ImaPadOp::Pad style, T value);
  ImaPadOperationT(const ImaPadOperationT &other);
  ~ImaPadOperationT() override;

  DroskSmartPtr<ImaTransform> clone() const override;
};
