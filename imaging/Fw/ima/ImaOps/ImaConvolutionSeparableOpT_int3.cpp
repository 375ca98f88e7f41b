/*
 * Runs the fixed-point convolution on three-band pixels in a single walk, using the tables and
 * bounds of the any-band integer form. It adds a band check to outputInfo and replaces genRect
 * with one that also obtains an intermediate buffer for fixedPointPasses3.
 */
#include "ImaConvolutionSeparableOpT_int3.h"

#include <typeinfo>

#include "ImaError.h"
#include "imaSeparablePasses.h"

template <class T>
ImaConvolutionSeparableOpT_int3<T>::~ImaConvolutionSeparableOpT_int3() = default;

template <class T>
bool ImaConvolutionSeparableOpT_int3<T>::outputInfo(ImaOutputInfo &info, int n) {
  if (!ImaConvolutionSeparableOpT_int<T>::outputInfo(info, n)) return false;
  if (this->bandCount != 3) {
    info.setError(ImaError(129, "Using the int3 op requires 3 bands input and 3 bands output",
                           "ImaConvolutionSeparableOp", 1000));
    return false;
  }
  return true;
}

template <class T>
void ImaConvolutionSeparableOpT_int3<T>::genRect(ImaRectBuffer &buffer, int) {
  // Throws where outputInfo would record the error, so a wrong band count stops here before any
  // rectangle is prepared.
  if (this->bandCount != 3)
    throw ImaError(129, "Using the int3 op requires 3 bands input and 3 bands output", "ImaConvolutionSeparableOp",
                   __LINE__);
  // The 12 equals three 32-bit values, one per band, the same size the floating-point three-band
  // form requests for float accumulators.
  const typename ImaConvolutionSeparableOp::Prepared prepared =
      this->genRectPadded(buffer, ImaDataType(typeid(T), sizeof(T)), sizeof(T), 12);
  if (prepared.output.isNull()) return;
  ima_separable_passes::fixedPointPasses3<T>(*prepared.source, *prepared.output, prepared.intermediate,
                                             this->kernelWidth, this->kernelHeight, this->getHorizontalTable(),
                                             this->getVerticalTable(), this->clip, this->low, this->high);
}

template class ImaConvolutionSeparableOpT_int3<unsigned char>;
template class ImaConvolutionSeparableOpT_int3<short>;
