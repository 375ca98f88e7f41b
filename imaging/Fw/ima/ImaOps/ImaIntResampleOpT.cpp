/*
 * Resamples integer tiles by filtering vertically and then horizontally with the tables built at
 * construction. genRect tries the cheap ways first, a same-size copy and then nearest, and
 * otherwise fetches the source block under the tile and passes it to bilinear or bicubic. Both
 * filters are const and keep their work rows local, so calls share no scratch state. The float
 * version only reports error 603.
 */
#include "ImaIntResampleOpT.h"

#include <limits>
#include <typeinfo>
#include <vector>

#include "ImaError.h"
#include "ImaResampleBlock.h"
#include "imaEdgeExtendedInput.h"

namespace ima_int_resample_op_t {

const char *const kImaIntResampleOpTFile = "ImaIntResampleOp";
const char *const kNotForReals =
    "ImaIntResampleOpT<> cannot be used on pixel data of a non-integer type.  Use ImaResampleOpT<> instead.";

template <class T>
ImaIntResampleOp::IntegerKind kindOf() {
  if (!std::numeric_limits<T>::is_integer) return ImaIntResampleOp::NoInteger;
  return std::numeric_limits<T>::is_signed ? ImaIntResampleOp::SignedInteger : ImaIntResampleOp::UnsignedInteger;
}

}  // namespace ima_int_resample_op_t

using ima_int_resample_op_t::kImaIntResampleOpTFile;

// init comes after the members are set, since it derives the precision from minValue and maxValue;
// a narrower range can give finer weights.
template <class T>
ImaIntResampleOpT<T>::ImaIntResampleOpT(const DroskSmartPtr<Ima2DImage> &image_, std::int32_t outWidth_,
                                        std::int32_t outHeight_, std::int32_t resamplingType_, T minValue_,
                                        T maxValue_)
    : ImaIntResampleOp(image_, outWidth_, outHeight_, resamplingType_), minValue(minValue_), maxValue(maxValue_) {
  init(ima_int_resample_op_t::kindOf<T>(), static_cast<double>(minValue), static_cast<double>(maxValue));
}

template <class T>
ImaIntResampleOpT<T>::~ImaIntResampleOpT() = default;

// typedDescription goes first, so its own errors come before the 603 for float samples.
template <class T>
bool ImaIntResampleOpT<T>::outputInfo(ImaOutputInfo &info, int) {
  if (!typedDescription(info, ImaDataType(typeid(T), sizeof(T)), "Input datatype does not match templated datatype",
                        !(maxValue < minValue),
                        "Min value can not be greater than Max value when using BICUBIC resampling"))
    return false;
  // A description that fails says why, also for float samples.
  if (isNonInteger) {
    info.setError(ImaError(603, ima_int_resample_op_t::kNotForReals, kImaIntResampleOpTFile, __LINE__));
    return false;
  }
  return true;
}

template <class T>
void ImaIntResampleOpT<T>::bilinear(ImaRectBuffer &buffer, const ImaRect &r, ImaRectBuffer &block) const {
  const ImaResampleBlock<T> in(block, buffer);
  const std::ptrdiff_t line = in.line;
  const std::int32_t bands = in.bands, shift = fixedShift;
  const std::int64_t half = fixedOne / 2;
  // With wholeRow every block column is filtered vertically once and kept for neighbouring outputs
  // to reuse; otherwise only the columns an output pixel needs are worked out, as it needs them.
  const bool wholeRow = ratio < 2;
  std::vector<std::int64_t> row(wholeRow ? static_cast<std::size_t>(in.source.width) : 0);
  for (std::int32_t band = 0; band < bands; ++band) {
    for (std::int32_t y = r.y; y <= r.bottom(); ++y) {
      const T *p0 = in.at(in.source.x, index.yIndex[y], band);
      const std::int64_t wy = yWeights[y];
      // With shift 21, a = 100, 200 below it and wy = 1048576 (one half), the step is (1048576 +
      // 104857600) >> 21 = 50 and the result 150. A zero weight leaves the line below unread.
      const auto vertical = [p0, line, wy, half, shift](std::ptrdiff_t at) -> std::int64_t {
        const auto a = static_cast<std::int64_t>(p0[at]);
        return wy != 0 ? a + ((half + (static_cast<std::int64_t>(p0[at + line]) - a) * wy) >> shift) : a;
      };
      if (wholeRow)
        for (std::int32_t c = 0; c < in.source.width; ++c) row[c] = vertical(static_cast<std::ptrdiff_t>(c) * bands);
      T *target = in.outputRow(buffer, y, band);
      for (std::int32_t x = r.x; x <= r.right(); ++x) {
        // xIndex holds image columns; taking off source.x gives the column within the block.
        const std::int32_t m = index.xIndex[x] - in.source.x;
        const std::int64_t r0 = wholeRow ? row[m] : vertical(static_cast<std::ptrdiff_t>(m) * bands);
        const std::int64_t wx = xWeights[x];
        std::int64_t v = r0;
        if (wx != 0) {
          const std::int64_t r1 = wholeRow ? row[m + 1] : vertical(static_cast<std::ptrdiff_t>(m + 1) * bands);
          v = r0 + (((r1 - r0) * wx + half) >> shift);
        }
        // No clamp is needed: a weight from 0 to fixedOne keeps the result between its two
        // neighbours, so minValue and maxValue play no part here.
        target[in.outputColumn(x)] = static_cast<T>(v);
      }
    }
  }
}

// Vertical results go unclamped into the horizontal pass: weights of -1/16, 9/16, 9/16 and -1/16
// on 0, 255, 255, 0 give 287, more than an unsigned char holds. The work row is therefore wider
// than T, and clamping waits for the end.
template <class T>
void ImaIntResampleOpT<T>::bicubic(ImaRectBuffer &buffer, const ImaRect &r, ImaRectBuffer &block) const {
  const ImaResampleBlock<T> in(block, buffer);
  const std::ptrdiff_t line = in.line;
  const std::int32_t bands = in.bands, shift = fixedShift;
  const std::int64_t half = fixedOne / 2;
  const bool wholeRow = ratio < 4;
  std::vector<std::int64_t> row(wholeRow ? static_cast<std::size_t>(in.source.width) : 0);
  for (std::int32_t band = 0; band < bands; ++band) {
    for (std::int32_t y = r.y; y <= r.bottom(); ++y) {
      const T *p = in.at(in.source.x, index.yIndex[y], band);
      const std::int32_t *wy = yWeights.data() + 4 * static_cast<std::ptrdiff_t>(y);
      const bool filtered = yNonZero[y] != 0;
      const auto vertical = [p, line, wy, half, shift, filtered](std::ptrdiff_t at) -> std::int64_t {
        const T *s = p + at;
        const auto sample = [s, line](std::int32_t k) { return static_cast<std::int64_t>(s[k * line]); };
        // The index names the first of four lines, so the sample at the output's own position is
        // number 1.
        if (!filtered) return sample(1);
        return (half + sample(0) * wy[0] + sample(1) * wy[1] + sample(2) * wy[2] + sample(3) * wy[3]) >> shift;
      };
      if (wholeRow)
        for (std::int32_t c = 0; c < in.source.width; ++c) row[c] = vertical(static_cast<std::ptrdiff_t>(c) * bands);
      T *target = in.outputRow(buffer, y, band);
      for (std::int32_t x = r.x; x <= r.right(); ++x) {
        const std::int32_t m = index.xIndex[x] - in.source.x;
        std::int64_t taps[4];
        for (std::int32_t k = 0; k < 4; ++k)
          taps[k] = wholeRow ? row[m + k] : vertical(static_cast<std::ptrdiff_t>(m + k) * bands);
        const std::int32_t *wx = xWeights.data() + 4 * static_cast<std::ptrdiff_t>(x);
        std::int64_t s = taps[1];
        if (xNonZero[x] != 0) s = (half + taps[0] * wx[0] + taps[1] * wx[1] + taps[2] * wx[2] + taps[3] * wx[3]) >> shift;
        T v;
        // The clamp also covers samples taken unfiltered, so what this filter writes stays within
        // minValue and maxValue even where nothing was interpolated.
        if (s < static_cast<std::int64_t>(minValue))
          v = minValue;
        else if (s > static_cast<std::int64_t>(maxValue))
          v = maxValue;
        else
          v = static_cast<T>(s);
        target[in.outputColumn(x)] = v;
      }
    }
  }
}

template <class T>
void ImaIntResampleOpT<T>::genRect(ImaRectBuffer &buffer, int) {
  if (isNonInteger) throw ImaError(603, ima_int_resample_op_t::kNotForReals, kImaIntResampleOpTFile, __LINE__);
  // The compile-time test keeps the integer filters out of the float version, which has already
  // thrown.
  if constexpr (std::numeric_limits<T>::is_integer) {
    if (copiedAtSameSize(buffer)) return;
    const ImaRect r = outputPart(buffer);
    if (r.isEmpty()) return;
    // NEAREST must leave before the filters, as init built no weights for it.
    if (resamplingType == ImaResamplingType::NEAREST) {
      copyNearest<T>(buffer);
      return;
    }
    // The block holds the source area that this tile's taps reach, which may run past the image
    // edge.
    const DroskSmartPtr<ImaRectBuffer> block = imaEdgeExtendedInput<T>(
        *image, sourceRect(inWidth, inHeight, outWidth, outHeight, resamplingType, r));
    if (resamplingType == ImaResamplingType::BICUBIC)
      bicubic(buffer, r, *block);
    else
      bilinear(buffer, r, *block);
  }
}

// float is listed as well, so that a request for it meets error 603 at run time instead of failing
// to link.
template class ImaIntResampleOpT<unsigned char>;
template class ImaIntResampleOpT<short>;
template class ImaIntResampleOpT<unsigned short>;
template class ImaIntResampleOpT<float>;
