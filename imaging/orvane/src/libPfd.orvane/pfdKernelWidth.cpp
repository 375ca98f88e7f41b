#include "pfdKernelWidth.h"

#include <cmath>

std::int32_t pfdKernelWidth(double sigma) {
  if (!(sigma > 0.0)) return 1;
  // 1 - 2 x trunc(-3 sigma): the truncation is toward zero.
  const double half = std::trunc(3.0 * sigma);
  if (half >= 1073741823.0) return 2147483647;
  return 1 + 2 * static_cast<std::int32_t>(half);
}
