#include "ImaConvolutionSeparableOpT.h"

#include <typeinfo>

#include "ImaError.h"

template <class T>
ImaConvolutionSeparableOpT<T>::~ImaConvolutionSeparableOpT() = default;

template <class T>
bool ImaConvolutionSeparableOpT<T>::outputInfo(ImaOutputInfo &info, int) {
  if (!ImaConvolutionSeparableOp::outputInfo(info, ImaDataType(typeid(T), sizeof(T)))) return false;
  if (this->clip && this->high < this->low) {
    info.setError(ImaError(13, "Minv cannot be greater than Maxv when clipping", "ImaConvolutionSeparableOp", 177));
    return false;
  }
  return true;
}

template class ImaConvolutionSeparableOpT<unsigned char>;
template class ImaConvolutionSeparableOpT<short>;
template class ImaConvolutionSeparableOpT<float>;
