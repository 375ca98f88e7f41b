/*
 * Passes a requested rectangle to computeWith, with T as the padding's sample type.
 */
#include "ImaNraOp.h"

template <class T>
ImaNraOp<T>::~ImaNraOp() = default;

template <class T>
void ImaNraOp<T>::genRect(ImaRectBuffer &output, int) {
  computeWith<T>(output);
}

template class ImaNraOp<unsigned char>;
template class ImaNraOp<short>;
template class ImaNraOp<float>;
