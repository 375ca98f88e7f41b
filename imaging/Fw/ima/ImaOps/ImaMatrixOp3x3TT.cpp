/*
 * Multiplies each three-band pixel by a 3x3 matrix in double precision, then clips if asked and
 * rounds to the sample type. The constructor copies the matrix and converts the bounds, outputInfo
 * refuses other shapes, and genRect repeats the shape check before it fetches the input and hands
 * both buffers to run. Tiles only read the kernel's fields, so they need no lock.
 */
#include "ImaMatrixOp3x3TT.h"

#include "ImaError.h"
#include "imaPointInput.h"
#include "imaRoundHalfAway.h"
#include "imaSeparablePasses.h"

namespace ima_matrix_op_3x3_tt {

const char *const kImaMatrixOp3x3TTFile = "ImaMatrixOp3x3";

}  // namespace ima_matrix_op_3x3_tt

template <class T, class M>
ImaMatrixOp3x3TT<T, M>::ImaMatrixOp3x3TT(const DroskSmartPtr<Ima2DImage> &input, const ImaMatrixBase &matrix_,
                                         std::int32_t outputBands_, double minimum, double maximum, bool clip_)
    : ImaMatrixOpBase(input, outputBands_, clip_), minValue(imaTruncatedSample<T>(minimum)), maxValue(imaTruncatedSample<T>(maximum)) {
  matrix.assign(matrix_);
}

template <class T, class M>
ImaMatrixOp3x3TT<T, M>::~ImaMatrixOp3x3TT() = default;

template <class T, class M>
bool ImaMatrixOp3x3TT<T, M>::outputInfo(ImaOutputInfo &info, int) {
  // The bounds are compared after their conversion to T, in the form the pixel loop uses. The last
  // argument allows at most three input bands.
  if (!describe(info, typeid(T), sizeof(T), matrix, maxValue < minValue,
                ima_matrix_op_3x3_tt::kImaMatrixOp3x3TTFile, 69, 77, 3))
    return false;
  // The shared checks let larger matrices through: a 3x4 matrix passes them for three bands and is
  // stopped here.
  if (matrix.rows != 3 || matrix.columns != 3 || outputBands != 3) {
    info.setError(ImaError(153, "The 3x3 matrix kernel needs a 3x3 matrix and three bands",
                           ima_matrix_op_3x3_tt::kImaMatrixOp3x3TTFile, __LINE__));
    return false;
  }
  return true;
}

// Indexes nine coefficients and three bands without any test, so the caller must have checked the
// shape. Clip is a template argument to keep the flag out of the pixel loop.
template <class T, class M>
template <bool Clip>
void ImaMatrixOp3x3TT<T, M>::run(ImaRectBuffer &source, ImaRectBuffer &buffer) const {
  const ImaRect r = buffer.getRect();
  const ima_separable_passes::Samples<T> in(source), out(buffer);
  const T *i0 = in.bandStart(source, 0), *i1 = in.bandStart(source, 1), *i2 = in.bandStart(source, 2);
  T *o0 = out.bandStart(buffer, 0), *o1 = out.bandStart(buffer, 1), *o2 = out.bandStart(buffer, 2);
  const M *m = matrix.data;
  const T low = minValue, high = maxValue;
  // The unrounded sum is compared with the bounds: with a high bound of 255, a sum of 260.2
  // returns 255 directly and never reaches the rounding.
  const auto stored = [low, high](double acc) -> T {
    if constexpr (Clip) {
      if (acc < low) return low;
      if (acc > high) return high;
    }
    return imaRoundHalfAway<T>(acc);
  };
  for (std::int32_t y = 0; y < r.height; ++y)
    for (std::int32_t x = 0; x < r.width; ++x) {
      // Input and output have their own line and pixel steps, so one offset cannot serve both.
      const std::ptrdiff_t a = static_cast<std::ptrdiff_t>(y) * in.line + static_cast<std::ptrdiff_t>(x) * in.pixel;
      const double x0 = i0[a], x1 = i1[a], x2 = i2[a];
      const std::ptrdiff_t b = static_cast<std::ptrdiff_t>(y) * out.line + static_cast<std::ptrdiff_t>(x) * out.pixel;
      // Coefficients lie row by row, three for each output band. A row of 0.5, 0.25, 0.25 on
      // samples 100, 40, 20 gives 50 + 10 + 5 = 65.
      o0[b] = stored(m[0] * x0 + m[1] * x1 + m[2] * x2);
      o1[b] = stored(m[3] * x0 + m[4] * x1 + m[5] * x2);
      o2[b] = stored(m[6] * x0 + m[7] * x1 + m[8] * x2);
    }
}

template <class T, class M>
void ImaMatrixOp3x3TT<T, M>::genRect(ImaRectBuffer &buffer, int) {
  if (buffer.getRect().isEmpty()) return;
  // Tested again for each tile because nothing here makes sure that outputInfo ran or succeeded
  // first.
  if (inputImage->dataOrg()->numBands != 3 || buffer.getDataOrg()->numBands != 3 || matrix.size != 9)
    throw ImaError(153, "The 3x3 matrix kernel needs a 3x3 matrix and three bands",
                   ima_matrix_op_3x3_tt::kImaMatrixOp3x3TTFile, __LINE__);
  const DroskSmartPtr<ImaRectBuffer> source =
      imaPointInput(*inputImage, buffer, ima_matrix_op_3x3_tt::kImaMatrixOp3x3TTFile);
  if (clip)
    run<true>(*source, buffer);
  else
    run<false>(*source, buffer);
}

template class ImaMatrixOp3x3TT<unsigned char, double>;
template class ImaMatrixOp3x3TT<short, double>;
template class ImaMatrixOp3x3TT<float, double>;
