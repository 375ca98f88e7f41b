/*
 * Convolves integer samples in two passes with 32-bit integer coefficient tables in place of
 * floating-point ones. The constructor has the base build the tables, outputInfo admits integer
 * sample types alone, and genRect passes the prepared rectangles and tables to fixedPointPasses.
 */
#include "ImaConvolutionSeparableOpT_int.h"

#include <limits>
#include <typeinfo>

#include "ImaError.h"
#include "imaSeparablePasses.h"

template <class T>
ImaConvolutionSeparableOpT_int<T>::ImaConvolutionSeparableOpT_int(const DroskSmartPtr<Ima2DImage> &image_,
                                                                  const ConstDroskSmartPtr<TscKernel> &kernel_,
                                                                  bool enlarge_, bool copyEdges_, bool convolve_,
                                                                  bool clip_, T low_, T high_)
    : ImaConvolutionSeparableOp(image_, kernel_, enlarge_, copyEdges_, convolve_), low(low_), high(high_) {
  clip = clip_;
  // The tables depend on the kernel and not on T, so both instantiations build them with the same
  // call.
  buildIntegerTables();
}

template <class T>
ImaConvolutionSeparableOpT_int<T>::~ImaConvolutionSeparableOpT_int() = default;

template <class T>
bool ImaConvolutionSeparableOpT_int<T>::outputInfo(ImaOutputInfo &info, int) {
  // The base compares the samples with T first; the integer test below concerns T itself and not
  // the image.
  if (!ImaConvolutionSeparableOp::outputInfo(info, ImaDataType(typeid(T), sizeof(T)))) return false;
  if (!std::numeric_limits<T>::is_integer) {
    info.setError(ImaError(603, "Using the int op requires integer based data", "ImaConvolutionSeparableOp", 794));
    return false;
  }
  return true;
}

template <class T>
void ImaConvolutionSeparableOpT_int<T>::genRect(ImaRectBuffer &buffer, int) {
  const Prepared prepared = ImaConvolutionSeparableOp::genRect(buffer);
  // This return must precede the call below, which dereferences both rectangles.
  if (prepared.output.isNull()) return;
  ima_separable_passes::fixedPointPasses<T>(*prepared.source, *prepared.output, bandCount, kernelWidth, kernelHeight,
                                            getHorizontalTable(), getVerticalTable(), clip, low, high);
}

// Only these two sample types are available to other sources, and both pass the integer test in
// outputInfo.
template class ImaConvolutionSeparableOpT_int<unsigned char>;
template class ImaConvolutionSeparableOpT_int<short>;
