/*
 * Applies a kernel of any size to samples of one type: the constructor copies the coefficients
 * into a table in window order, and genRect runs that table over each prepared rectangle.
 */
#include "ImaConvolutionOpT.h"

#include <typeinfo>

#include "ImaError.h"
#include "imaWindowSums.h"

template <class T>
ImaConvolutionOpT<T>::ImaConvolutionOpT(const DroskSmartPtr<Ima2DImage> &image_,
                                        const ConstDroskSmartPtr<TscKernel> &kernel_, bool enlarge_, bool copyEdges_,
                                        bool convolve_, bool clip_, T low_, T high_)
    : ImaConvolutionOp(image_, kernel_, enlarge_, copyEdges_, convolve_, clip_), low(low_), high(high_) {
  // The table stays empty without a usable kernel, and genRect takes that as its sign to throw.
  if (kernel.isNull() || kernelWidth <= 0 || kernelHeight <= 0) return;
  const double *k = kernel->getKernel();
  const std::int32_t kw = kernelWidth, kh = kernelHeight;
  // Widening before multiplying keeps the element count out of 32-bit arithmetic.
  coefficientTable.reset(new double[static_cast<std::size_t>(kw) * kh]);
  // Mirroring reverses rows and columns together: for a kernel 3 wide and 2 high, slot 0 takes k[1
  // * 3 + 2] = k[5] and slot 5 takes k[0].
  for (std::int32_t i = 0; i < kh; ++i)
    for (std::int32_t j = 0; j < kw; ++j)
      coefficientTable[static_cast<std::size_t>(i) * kw + j] =
          convolve ? k[static_cast<std::size_t>(kh - 1 - i) * kw + (kw - 1 - j)]
                   : k[static_cast<std::size_t>(i) * kw + j];
}

template <class T>
ImaConvolutionOpT<T>::~ImaConvolutionOpT() = default;

template <class T>
bool ImaConvolutionOpT<T>::outputInfo(ImaOutputInfo &info, int) {
  return ImaConvolutionOp::outputInfo(info, ImaDataType(typeid(T), sizeof(T)), high < low);
}

template <class T>
void ImaConvolutionOpT<T>::genRect(ImaRectBuffer &buffer, int) {
  if (!coefficientTable) throw ImaError(13, "a kernel must be provided", "ImaConvolutionOp", __LINE__);
  const ImaWindowRect prepared = imaPrepareWindowRect(image.get(), buffer, geometry(), {"ImaConvolutionOp", 0, 263});
  // A null output means that this rectangle has no pixel to compute.
  if (prepared.output.isNull()) return;
  ima_window_sums::windowSums<T>(*prepared.source, *prepared.output, image->dataOrg()->numBands, kernelWidth,
                                 kernelHeight, coefficientTable.get(), clip, low, high);
}

// The member templates are defined in this source file, so other sources can link only to the
// sample types listed here.
template class ImaConvolutionOpT<unsigned char>;
template class ImaConvolutionOpT<short>;
template class ImaConvolutionOpT<float>;
