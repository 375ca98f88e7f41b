/*
 * Passes its template type to the shared describe check, and is instantiated for three sample
 * types.
 */
#include "ImaPnrOp.h"

#include <typeinfo>

template <class T>
ImaPnrOp<T>::~ImaPnrOp() = default;

template <class T>
bool ImaPnrOp<T>::outputInfo(ImaOutputInfo &info, int) {
  return describe(info, ImaDataType(typeid(T), sizeof(T)));
}

template class ImaPnrOp<unsigned char>;
template class ImaPnrOp<short>;
template class ImaPnrOp<float>;
