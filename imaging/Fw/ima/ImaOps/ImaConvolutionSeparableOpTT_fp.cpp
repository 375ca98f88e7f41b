/*
 * Convolves in two separable passes with coefficient tables and accumulators of one type, A. The
 * constructor has the base build the tables, outputInfo settles whether the sample and accumulator
 * types fit, and genRect has the base prepare both rectangles before realPasses computes the
 * output. The base holds the tables as untyped pointers, so the code that builds them and the code
 * that reads them must agree on A.
 */
#include "ImaConvolutionSeparableOpTT_fp.h"

#include <type_traits>
#include <typeinfo>

#include "ImaError.h"
#include "imaSeparablePasses.h"

template <class T, class A>
ImaConvolutionSeparableOpTT_fp<T, A>::ImaConvolutionSeparableOpTT_fp(const DroskSmartPtr<Ima2DImage> &image_,
                                                                     const ConstDroskSmartPtr<TscKernel> &kernel_,
                                                                     bool enlarge_, bool copyEdges_, bool convolve_,
                                                                     bool clip_, T low_, T high_)
    : ImaConvolutionSeparableOp(image_, kernel_, enlarge_, copyEdges_, convolve_), low(low_), high(high_) {
  // The base constructor takes no clip flag, so the member is set here.
  clip = clip_;
  buildRealTables<A>();
}

template <class T, class A>
ImaConvolutionSeparableOpTT_fp<T, A>::~ImaConvolutionSeparableOpTT_fp() = default;

template <class T, class A>
bool ImaConvolutionSeparableOpTT_fp<T, A>::outputInfo(ImaOutputInfo &info, int) {
  if (!ImaConvolutionSeparableOp::outputInfo(info, ImaDataType(typeid(T), sizeof(T)))) return false;
  // A is fixed when the template is instantiated, so this outcome is the same for each call on a
  // given instantiation.
  if (!std::is_floating_point_v<A>) {
    info.setError(ImaError(603, "Using the fp op requires float/double kernel data", "ImaConvolutionSeparableOp", 389));
    return false;
  }
  return true;
}

template <class T, class A>
void ImaConvolutionSeparableOpTT_fp<T, A>::genRect(ImaRectBuffer &buffer, int) {
  const Prepared prepared = ImaConvolutionSeparableOp::genRect(buffer);
  // With a null output there is nothing to fill, and the return comes before either rectangle is
  // dereferenced.
  if (prepared.output.isNull()) return;
  ima_separable_passes::realPasses<T, A>(*prepared.source, *prepared.output, bandCount, kernelWidth, kernelHeight,
                                         static_cast<const A *>(horizontalTable), static_cast<const A *>(verticalTable),
                                         clip, low, high);
}

// The member definitions live in this source file, so other sources can link only to the pairs
// instantiated here; a new pair needs its own line.
template class ImaConvolutionSeparableOpTT_fp<unsigned char, float>;
template class ImaConvolutionSeparableOpTT_fp<short, float>;
template class ImaConvolutionSeparableOpTT_fp<float, float>;
template class ImaConvolutionSeparableOpTT_fp<unsigned char, double>;
template class ImaConvolutionSeparableOpTT_fp<short, double>;
template class ImaConvolutionSeparableOpTT_fp<float, double>;
