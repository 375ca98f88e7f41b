#include "localVariance.h"

#include "BBASWindowSumsT.h"
#include "IemError.h"
#include "IemExtendedPrecision.h"
#include "iemFormat.h"
#include "iemPad.h"

namespace local_variance {

const char *const kLocalVarianceFile = "varianceFxns";

}  // namespace local_variance

// The window sums are integers, exact whether summed window by window or
// slid along: running sums over the mirror-padded plane give the same
// variances as summing each window, at a cost that does not grow with the
// window.
IemTPlane<float> localVariance(const IemTPlane<short> &plane, std::int32_t h, std::int32_t w) {
  const std::int32_t rows = plane.getRows(), columns = plane.getCols();
  if (h < 1 || w < 1 || rows < h || columns < w)
    throw IemError(IemErrBadArgument,
                   iemFormat("Kernel size (%dx%d) is too large for plane (%dx%d).", h, w, rows, columns),
                   local_variance::kLocalVarianceFile, __LINE__);
  const IemTPlane<short> padded(iemPadSides(plane, h / 2, w / 2, w / 2, h / 2, 2, 0.0));
  BBASWindowSumsT<short, std::int64_t, true> sums(padded, h, w);
  const IemExtendedPrecision extended;
  const long double f = 1.0L / (static_cast<long double>(h) * w);
  IemTPlane<float> result(rows, columns);
  for (std::int32_t y = 0; y < rows; ++y) {
    sums.row(y);
    float *out = result.getRow(y);
    for (std::int32_t x = 0; x < columns; ++x) {
      const long double mean = f * static_cast<long double>(sums.sum(x));
      out[x] = static_cast<float>(f * static_cast<long double>(sums.sumOfSquares(x)) - mean * mean);
    }
  }
  return result;
}
