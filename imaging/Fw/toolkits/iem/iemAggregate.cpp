/*
 * Shrinks planes by whole factors, turning each block of rx by cx elements into one. The image
 * form sends its planes one at a time through the plane form, which picks the element type and
 * runs a typed block loop. Arguments are checked before a factor is used as a divisor and before
 * the output is allocated.
 */
#include "iemAggregate.h"

#include <type_traits>

#include "IemExtendedPrecision.h"
#include "IemTPlane.h"
#include "iemElementConverters.h"
#include "iemFactorCheck.h"
#include "iemPlaneDispatch.h"

namespace iem_aggregate {

// Float blocks add in the 80-bit extended format (long double on both
// builds); integer blocks exactly.
template <class T>
using Sum = std::conditional_t<std::is_floating_point_v<T>, long double, std::int64_t>;

template <class T>
T stored(Sum<T> sum) {
  if constexpr (std::is_floating_point_v<T>) {
    // A NaN sum fails both comparisons and so reaches the plain cast, staying NaN.
    if (sum < -static_cast<long double>(kIemFloatMax)) return static_cast<float>(-kIemFloatMax);
    if (sum > static_cast<long double>(kIemFloatMax)) return static_cast<float>(kIemFloatMax);
    return static_cast<float>(sum);
  } else {
    constexpr Sum<T> low = std::is_same_v<T, short> ? -32768 : 0, high = std::is_same_v<T, short> ? 32767 : 255;
    return static_cast<T>(sum < low ? low : sum > high ? high : sum);
  }
}

template <class T>
IemPlane aggregate(const IemTPlane<T> &in, std::int32_t rx, std::int32_t cx, bool normalize) {
  const std::int32_t rows = in.getRows() / rx, cols = in.getCols() / cx;
  IemTPlane<T> out(rows, cols);
  // Has to be alive for the whole loop, since the float sums and their division depend on the
  // extended format.
  const IemExtendedPrecision extended;
  const Sum<T> count = static_cast<Sum<T>>(static_cast<std::int64_t>(rx) * cx);
  for (std::int32_t i = 0; i < rows; ++i) {
    T *target = out.getRow(i);
    for (std::int32_t j = 0; j < cols; ++j) {
      Sum<T> sum = 0;
      // Because rows was rounded down, the last r is at most rows * rx - 1, which is still inside
      // the input.
      for (std::int32_t r = i * rx; r < i * rx + rx; ++r) {
        const T *source = in.getRow(r) + static_cast<std::size_t>(j) * cx;
        for (std::int32_t c = 0; c < cx; ++c) sum += source[c];
      }
      // A 2x2 byte block of 1, 2, 2, 2 sums to 7 and its mean is stored as 1; four elements of 100
      // sum to 400, stored as 255 without normalize and as 100 with it.
      target[j] = stored<T>(normalize ? sum / count : sum);
    }
  }
  return out;
}

void checkArguments(std::int32_t rows, std::int32_t cols, std::int32_t rx, std::int32_t cx) {
  iemCheckFactors("iemAggregate", rows, cols, rx, cx, "IemAggregate", __LINE__);
  // Safe to divide only after the factor check above has ruled out zero. An empty result is
  // refused here, so the loops have at least one block.
  if (rows / rx == 0 || cols / cx == 0)
    throw IemError(IemErrBadArgument,
                   iemFormat("iemAggregate: block (%dx%d) larger than plane (%dx%d)", rx, cx, rows, cols),
                   "IemAggregate", __LINE__);
}

}  // namespace iem_aggregate

IemPlane iemAggregate(const IemPlane &inT, std::int32_t rx, std::int32_t cx, bool normalize) {
  inT.checkValid("iemAggregate");
  iem_aggregate::checkArguments(inT.getRows(), inT.getCols(), rx, cx);
  IemPlane out;
  iemDispatchOrThrow(inT.dataType(), "IemAggregate", __LINE__, [&](auto tag) {
    out = iem_aggregate::aggregate(IemTPlane<IemTagElement<decltype(tag)>>(inT), rx, cx, normalize);
  });
  return out;
}

IemImage iemAggregate(const IemImage &in, std::int32_t rx, std::int32_t cx, bool normalize) {
  in.checkValid("iemAggregate");
  iem_aggregate::checkArguments(in.getRows(), in.getCols(), rx, cx);
  IemImage out(in.getType(), in.getNumPlanes(), in.getRows() / rx, in.getCols() / cx);
  for (std::int32_t i = 0; i < in.getNumPlanes(); ++i)
    out.getPlane(i) = iemAggregate(in.getPlane(i), rx, cx, normalize);
  return out;
}
