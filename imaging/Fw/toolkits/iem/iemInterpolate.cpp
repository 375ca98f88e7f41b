// Built with -frounding-math, so that the compiler neither folds nor moves
// arithmetic across the change of rounding mode.
#include "iemInterpolate.h"

#include <cfenv>
#include <vector>

#include "IemError.h"
#include "iemFormat.h"
#include "iemPlaneDispatch.h"

namespace iem_interpolate {

// Rounding toward minus infinity while alive; the caller's mode after.
class RoundingDown {
 public:
  // The member initialiser runs before the body, so the caller's mode is read before it is
  // changed.
  RoundingDown() : saved_(std::fegetround()) { std::fesetround(FE_DOWNWARD); }
  ~RoundingDown() { std::fesetround(saved_); }
  // A copy would restore the saved mode when it ended, possibly while the original was still meant
  // to keep rounding down.
  RoundingDown(const RoundingDown &) = delete;
  RoundingDown &operator=(const RoundingDown &) = delete;

 private:
  int saved_;
};

// The largest integer not above v, for v inside the 32-bit range.
inline std::int32_t floorOf(double v) {
  // The cast truncates toward zero whatever the rounding mode, so only negative fractions need the
  // correction: -0.5 gives 0, which is above -0.5, hence -1, while 2.7 stays 2.
  const auto t = static_cast<std::int32_t>(v);
  return static_cast<double>(t) > v ? t - 1 : t;
}

// Where one output row (or column) samples: the two neighbours and the
// weight of the second.
struct Sample {
  std::int32_t low;
  std::int32_t high;
  double fraction;
};

Sample sampleAt(std::int32_t index, double step, double origin, std::int32_t inputSize) {
  const double last = inputSize - 1;
  double at = index * step + origin;
  if (at < 0.0) at = 0.0;
  // At the last index low is that index, high stays equal to it and the fraction is 0, so no
  // neighbour past the edge is read.
  if (at >= last) at = last;
  const std::int32_t low = floorOf(at);
  return {low, low + 1 > inputSize - 1 ? low : low + 1, at - low};
}

template <class T>
inline T stored(double v) {
  // The narrowing cast obeys the current rounding mode, so this must run while RoundingDown is
  // alive. Integer results are floored explicitly, since a plain cast would move negative values
  // up toward zero.
  if constexpr (std::is_floating_point_v<T>) return static_cast<float>(v);  // rounds down in this mode
  else return iemStoreElement<T>(floorOf(v));
}

}  // namespace iem_interpolate

template <class T>
IemTPlane<T> &iemInterpolate(const IemTPlane<T> &inT, IemTPlane<T> &outT, double rmag, double cmag, double ro,
                             double co) {
  using namespace iem_interpolate;
  // Declared ahead of the step divisions so that they round down too. The destructor restores the
  // caller's mode on every exit, including an exception from the vector's allocation.
  const RoundingDown rounding;
  const std::int32_t inRows = inT.getRows(), inCols = inT.getCols();
  const std::int32_t rows = outT.getRows(), cols = outT.getCols();
  const double rstep = 1.0 / rmag, cstep = 1.0 / cmag;
  // Column samples are the same for every row, so they are worked out once up front.
  std::vector<Sample> columns(static_cast<std::size_t>(cols));
  for (std::int32_t s = 0; s < cols; ++s) columns[static_cast<std::size_t>(s)] = sampleAt(s, cstep, co, inCols);
  for (std::int32_t t = 0; t < rows; ++t) {
    const Sample row = sampleAt(t, rstep, ro, inRows);
    const T *upper = inT.getRow(row.low), *lower = inT.getRow(row.high);
    const double fy = row.fraction;
    T *target = outT.getRow(t);
    for (std::int32_t s = 0; s < cols; ++s) {
      const Sample &column = columns[static_cast<std::size_t>(s)];
      const double fx = column.fraction;
      // With 10 and 20 above, 30 and 40 below, fy = 0.5 and fx = 0.25, the left pair blends to 20
      // and the right to 30, giving 22.5, which a byte plane stores as 22.
      const double v = (1 - fx) * ((1 - fy) * upper[column.low] + fy * lower[column.low]) +
                       fx * ((1 - fy) * upper[column.high] + fy * lower[column.high]);
      target[s] = stored<T>(v);
    }
  }
  return outT;
}

template IemTPlane<unsigned char> &iemInterpolate(const IemTPlane<unsigned char> &, IemTPlane<unsigned char> &,
                                                  double, double, double, double);
template IemTPlane<short> &iemInterpolate(const IemTPlane<short> &, IemTPlane<short> &, double, double, double,
                                          double);
template IemTPlane<float> &iemInterpolate(const IemTPlane<float> &, IemTPlane<float> &, double, double, double,
                                          double);

IemPlane iemInterpolate(const IemPlane &plane, std::int32_t rows, std::int32_t cols) {
  plane.checkValid("iemInterpolate");
  if (rows < 1 || cols < 1)
    throw IemError(IemErrBadArgument, iemFormat("iemInterpolate: output size must be at least 1x1 (%dx%d)", rows, cols),
                   "IemInterpolate", __LINE__);
  // Computed before the worker starts, hence still in the caller's rounding mode. The input size
  // is the divisor, so the validity check has to come first.
  const double rmag = static_cast<double>(rows) / plane.getRows();
  const double cmag = static_cast<double>(cols) / plane.getCols();
  IemPlane out(plane.dataType(), rows, cols);
  out.checkValid("iemInterpolate");
  iemDispatchOrThrow(out.dataType(), "IemInterpolate", __LINE__, [&](auto tag) {
    using T = IemTagElement<decltype(tag)>;
    IemTPlane<T> typedOut(out);
    // Enlarging 3 rows to 6 gives a step of 0.5 from -0.5: rows 0 and 1 sample input position 0,
    // row 2 samples 0.5, and row 5 reaches 2, the last input row.
    iemInterpolate(IemTPlane<T>(plane), typedOut, rmag, cmag, -0.5, -0.5);
  });
  return out;
}
