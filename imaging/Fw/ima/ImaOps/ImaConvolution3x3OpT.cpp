/*
 * Applies nine coefficients to samples of one type. The constructor puts the kernel into window
 * order once, so genRect can hand the same table to windowSums whether the caller convolves or
 * correlates. outputInfo adds the type and limit checks to those of the base.
 */
#include "ImaConvolution3x3OpT.h"

#include <typeinfo>

#include "ImaError.h"
#include "imaWindowSums.h"

template <class T>
ImaConvolution3x3OpT<T>::ImaConvolution3x3OpT(const DroskSmartPtr<Ima2DImage> &image_,
                                              const ConstDroskSmartPtr<TscKernel> &kernel_, bool enlarge_,
                                              bool copyEdges_, bool convolve, bool clip_, T low_, T high_)
    : ImaConvolution3x3Op(image_, kernel_, enlarge_, copyEdges_, clip_), low(low_), high(high_) {
  // A missing or wrongly sized kernel is not reported here: the coefficients stay zero, and
  // outputInfo and genRect each refuse such a kernel later.
  if (kernel.isNull() || kernel->getWidth() != 3 || kernel->getHeight() != 3) return;
  const double *k = kernel->getKernel();
  // Convolving reads the kernel backwards in both directions: slot 1 (i = 0, j = 1) takes k[3 * 2
  // + 1] = k[7], while slot 4 takes k[4] either way.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) coefficients[3 * i + j] = convolve ? k[3 * (2 - i) + (2 - j)] : k[3 * i + j];
}

template <class T>
ImaConvolution3x3OpT<T>::~ImaConvolution3x3OpT() = default;

template <class T>
bool ImaConvolution3x3OpT<T>::outputInfo(ImaOutputInfo &info, int n) {
  if (!ImaConvolution3x3Op::outputInfo(info, n)) return false;
  if (info.getDataType() != ImaDataType(typeid(T), sizeof(T))) {
    info.setError(ImaError(603, "Input data type does not match expected type", "ImaConvolution3x3Op", 107));
    return false;
  }
  // Equal limits pass; without clipping their order is not tested.
  if (clip && high < low) {
    info.setError(ImaError(13, "minv cannot be greater than maxv when clipping", "ImaConvolution3x3Op", 115));
    return false;
  }
  return true;
}

template <class T>
void ImaConvolution3x3OpT<T>::genRect(ImaRectBuffer &buffer, int) {
  // Tested again because genRect does not depend on an earlier outputInfo call.
  if (kernel.isNull() || kernel->getWidth() != 3 || kernel->getHeight() != 3)
    throw ImaError(13, "a non 3x3 kernel was provided", "ImaConvolution3x3Op", __LINE__);
  const ImaWindowRect prepared =
      imaPrepareWindowRect(image.get(), buffer, geometry(), {"ImaConvolution3x3Op", 212, 221});
  if (prepared.output.isNull()) return;
  ima_window_sums::windowSums<T>(*prepared.source, *prepared.output, image->dataOrg()->numBands, 3, 3, coefficients,
                                 clip, low, high);
}

template class ImaConvolution3x3OpT<unsigned char>;
template class ImaConvolution3x3OpT<short>;
template class ImaConvolution3x3OpT<float>;
