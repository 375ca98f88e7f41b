// The Nra kernel for input samples of type T (unsigned char, short or
// float): the input is padded by the pad kernel of T. Only ImaNraOp<short>
// meets the description the base accepts.
#pragma once

#include "ImaNraOpBase.h"

template <class T>
class ImaNraOp : public ImaNraOpBase {
 public:
  using ImaNraOpBase::ImaNraOpBase;
  ~ImaNraOp() override;

  // The whole image, filtered; ImaError 13 for a bad parameter, 203 for a
  // band count other than 3 or a request that is not the whole image.
  void genRect(ImaRectBuffer &output, int n) override;
};

extern template class ImaNraOp<unsigned char>;
extern template class ImaNraOp<short>;
extern template class ImaNraOp<float>;
