#include "localVariance.h"

#include "IemError.h"
#include "IemExtendedPrecision.h"
#include "iemFormat.h"

namespace local_variance {

const char *const kLocalVarianceFile = "varianceFxns";

// One reflection is enough: the window is never larger than the plane.
inline std::int32_t mirrored(std::int32_t i, std::int32_t n) {
  if (i < 0) return -i;
  if (i >= n) return 2 * (n - 1) - i;
  return i;
}

}  // namespace local_variance

IemTPlane<float> localVariance(const IemTPlane<short> &plane, std::int32_t h, std::int32_t w) {
  using local_variance::mirrored;
  const std::int32_t rows = plane.getRows(), columns = plane.getCols();
  if (h < 1 || w < 1 || rows < h || columns < w)
    throw IemError(IemErrBadArgument,
                   iemFormat("Kernel size (%dx%d) is too large for plane (%dx%d).", h, w, rows, columns),
                   local_variance::kLocalVarianceFile, __LINE__);
  const IemExtendedPrecision extended;
  const long double f = 1.0L / (static_cast<long double>(h) * w);
  IemTPlane<float> result(rows, columns);
  const std::int32_t top = h / 2, left = w / 2;
  for (std::int32_t y = 0; y < rows; ++y) {
    const bool innerRow = y >= top && y <= rows - top - 1;
    float *out = result.getRow(y);
    for (std::int32_t x = 0; x < columns; ++x) {
      const bool inner = innerRow && x >= left && x <= columns - left - 1;
      long double sum = 0.0L, squares = 0.0L;
      for (std::int32_t r = y - top; r < y - top + h; ++r) {
        const short *samples = plane.getRow(inner ? r : mirrored(r, rows));
        for (std::int32_t c = x - left; c < x - left + w; ++c) {
          const long double s = samples[inner ? c : mirrored(c, columns)];
          sum += s;
          squares += s * s;
        }
      }
      const long double mean = f * sum;
      out[x] = static_cast<float>(f * squares - mean * mean);
    }
  }
  return result;
}
