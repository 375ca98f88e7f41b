/*
 * Runs the separable convolution in double precision for one sample type. outputInfo adds the
 * limit check to the base's tests, and genRect lets the base prepare the rectangle and then runs
 * both passes over it.
 */
#include "ImaConvolutionSeparableOpT.h"

#include <typeinfo>

#include "ImaError.h"
#include "imaSeparablePasses.h"

template <class T>
ImaConvolutionSeparableOpT<T>::ImaConvolutionSeparableOpT(const DroskSmartPtr<Ima2DImage> &image_,
                                                          const ConstDroskSmartPtr<TscKernel> &kernel_, bool enlarge_,
                                                          bool copyEdges_, bool convolve_, bool clip_, T low_, T high_)
    : ImaConvolutionSeparableOp(image_, kernel_, enlarge_, copyEdges_, convolve_), low(low_), high(high_) {
  // `clip` belongs to the base, so it cannot stand in this constructor's initialiser list.
  clip = clip_;
  buildDoubleTables();
}

template <class T>
ImaConvolutionSeparableOpT<T>::~ImaConvolutionSeparableOpT() = default;

template <class T>
bool ImaConvolutionSeparableOpT<T>::outputInfo(ImaOutputInfo &info, int) {
  if (!ImaConvolutionSeparableOp::outputInfo(info, ImaDataType(typeid(T), sizeof(T)))) return false;
  if (clip && high < low) {
    info.setError(ImaError(13, "Minv cannot be greater than Maxv when clipping", "ImaConvolutionSeparableOp", 177));
    return false;
  }
  return true;
}

template <class T>
void ImaConvolutionSeparableOpT<T>::genRect(ImaRectBuffer &buffer, int) {
  // The override hides the base's one-argument genRect, so the call must name the base class.
  const Prepared prepared = ImaConvolutionSeparableOp::genRect(buffer);
  if (prepared.output.isNull()) return;
  // The casts require tables filled with double values; reading them as another type would give
  // meaningless coefficients.
  ima_separable_passes::realPasses<T, double>(*prepared.source, *prepared.output, bandCount, kernelWidth,
                                              kernelHeight, static_cast<const double *>(horizontalTable),
                                              static_cast<const double *>(verticalTable), clip, low, high);
}

template class ImaConvolutionSeparableOpT<unsigned char>;
template class ImaConvolutionSeparableOpT<short>;
template class ImaConvolutionSeparableOpT<float>;
