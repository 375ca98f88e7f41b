/*
 * Multiplies the bands of each pixel by the rows of a matrix and stores one sum per output band.
 * The constructor brings the matrix to coefficients of type M and the limits to type T; genRect
 * fetches the input for the requested rectangle, gathers one pixel at a time into a small array
 * and calls rowValue once for each output band. The coefficient type picks the rowValue overload,
 * so the byte form sums in integers and the other in double. Both forms and genRect's size check
 * must agree that the offset sits in the column right after the input bands.
 */
#include "ImaMatrixOpTT.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "imaPointInput.h"
#include "imaRoundHalfAway.h"
#include "imaSeparablePasses.h"

namespace ima_matrix_op_tt {

const char *const kImaMatrixOpTTFile = "ImaMatrixOp";

// Row r's value for the staged samples x, with double coefficients.
template <class T>
T rowValue(const double *row, const T *x, std::int32_t nIn, bool offset, bool clip, T low, T high) {
  // The offset is read at index nIn, so a row needs nIn + 1 entries when offset is set.
  double acc = offset ? row[nIn] : 0.0;
  for (std::int32_t i = 0; i < nIn; ++i) acc += static_cast<double>(x[i]) * row[i];
  // Limits are tested before rounding: with high 255, a sum of 254.7 passes and rounds to 255,
  // while 255.2 returns high at once.
  if (clip) {
    if (acc < low) return low;
    if (acc > high) return high;
  }
  return imaRoundHalfAway<T>(acc);
}

// The same with byte coefficients: 32-bit integer sums (float samples
// contribute their products truncated toward zero).
template <class T>
T rowValue(const unsigned char *row, const T *x, std::int32_t nIn, bool offset, bool clip, T low, T high) {
  std::int32_t s = offset ? row[nIn] : 0;
  if constexpr (std::is_floating_point_v<T>) {
    for (std::int32_t i = 0; i < nIn; ++i) {
      // Each product is truncated by itself, not the sum: coefficient 3 with two samples of 0.5
      // gives 1 + 1 = 2, although the exact sum is 3.
      const double p = std::trunc(static_cast<double>(row[i]) * x[i]);
      // A product of magnitude 2.0e9 or more, or a NaN, adds 0, because converting it to 32 bits
      // might not be defined.
      s += std::fabs(p) < 2.0e9 ? static_cast<std::int32_t>(p) : 0;
    }
    const double f = s;
    return static_cast<T>(clip ? (f < low ? low : (f > high ? high : f)) : f);
  } else {
    // Unsigned arithmetic, so that a sum beyond 32 bits wraps as defined.
    std::uint32_t u = static_cast<std::uint32_t>(s);
    for (std::int32_t i = 0; i < nIn; ++i) u += static_cast<std::uint32_t>(row[i] * static_cast<std::int32_t>(x[i]));
    s = static_cast<std::int32_t>(u);
    if (clip) s = s < low ? low : (s > high ? high : s);
    // Keeps only the low bits of the sum when clip is off: for unsigned char, 300 is stored as 44
    // and -1 as 255.
    return static_cast<T>(static_cast<std::make_unsigned_t<T>>(static_cast<std::uint32_t>(s)));
  }
}

}  // namespace ima_matrix_op_tt

// The public form fixes offset to false; only a derived class can reach the constructor that turns
// it on.
template <class T, class M>
ImaMatrixOpTT<T, M>::ImaMatrixOpTT(const DroskSmartPtr<Ima2DImage> &input, const ImaMatrixBase &matrix_,
                                   std::int32_t outputBands_, double minimum, double maximum, bool clip_)
    : ImaMatrixOpTT(input, matrix_, outputBands_, minimum, maximum, clip_, false) {}

template <class T, class M>
ImaMatrixOpTT<T, M>::ImaMatrixOpTT(const DroskSmartPtr<Ima2DImage> &input, const ImaMatrixBase &matrix_,
                                   std::int32_t outputBands_, double minimum, double maximum, bool clip_, bool offset_)
    : ImaMatrixOpBase(input, outputBands_, clip_),
      minValue(imaTruncatedSample<T>(minimum)),
      maxValue(imaTruncatedSample<T>(maximum)),
      offset(offset_) {
  matrix.assign(matrix_);
}

template <class T, class M>
ImaMatrixOpTT<T, M>::~ImaMatrixOpTT() = default;

template <class T, class M>
bool ImaMatrixOpTT<T, M>::outputInfo(ImaOutputInfo &info, int) {
  // The limits are compared after conversion to T, so the test sees the same values that rowValue
  // clamps to.
  return describe(info, typeid(T), sizeof(T), matrix, maxValue < minValue, ima_matrix_op_tt::kImaMatrixOpTTFile,
                  offset ? 265 : 221, offset ? 273 : 229, kMostInputBands);
}

template <class T, class M>
void ImaMatrixOpTT<T, M>::genRect(ImaRectBuffer &buffer, int) {
  const ImaRect r = buffer.getRect();
  if (r.isEmpty()) return;
  const std::int32_t nIn = inputImage->dataOrg()->numBands, nOut = buffer.getDataOrg()->numBands;
  // nIn bounds the fixed arrays inBands and x, nOut the rows read. Surplus columns do no harm,
  // since rows are stepped by matrix.columns.
  if (nIn > kMostInputBands || nOut > matrix.rows || matrix.columns < nIn + (offset ? 1 : 0))
    throw ImaError(153, "The matrix does not fit the bands of the image", ima_matrix_op_tt::kImaMatrixOpTTFile,
                   __LINE__);
  const DroskSmartPtr<ImaRectBuffer> source = imaPointInput(*inputImage, buffer, ima_matrix_op_tt::kImaMatrixOpTTFile);
  const ima_separable_passes::Samples<T> in(*source), out(buffer);
  const T *inBands[kMostInputBands];
  for (std::int32_t i = 0; i < nIn; ++i) inBands[i] = in.bandStart(*source, i);
  // Sized at run time, because output bands have no fixed maximum here, unlike input bands.
  std::vector<T *> outTable(static_cast<std::size_t>(nOut));
  for (std::int32_t b = 0; b < nOut; ++b) outTable[b] = out.bandStart(buffer, b);
  T x[kMostInputBands];
  for (std::int32_t y = 0; y < r.height; ++y)
    for (std::int32_t px = 0; px < r.width; ++px) {
      const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y) * in.line + static_cast<std::ptrdiff_t>(px) * in.pixel;
      // Staged first: in place, the stores below overwrite these samples.
      for (std::int32_t i = 0; i < nIn; ++i) x[i] = inBands[i][at];
      const std::ptrdiff_t to = static_cast<std::ptrdiff_t>(y) * out.line + static_cast<std::ptrdiff_t>(px) * out.pixel;
      for (std::int32_t b = 0; b < nOut; ++b)
        outTable[b][to] = ima_matrix_op_tt::rowValue<T>(matrix.data + static_cast<std::ptrdiff_t>(b) * matrix.columns,
                                                        x, nIn, offset, clip, minValue, maxValue);
    }
}

// The member definitions live in this file alone, so a new type pair needs a line here and a
// matching extern line in the header.
template class ImaMatrixOpTT<unsigned char, double>;
template class ImaMatrixOpTT<short, double>;
template class ImaMatrixOpTT<float, double>;
template class ImaMatrixOpTT<unsigned char, unsigned char>;
template class ImaMatrixOpTT<short, unsigned char>;
template class ImaMatrixOpTT<float, unsigned char>;
