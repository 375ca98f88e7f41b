#include "pairwise.h"

namespace korvel {

namespace {

// Short runs are added one after another; runs up to 128 in eight running
// partial sums combined pairwise; longer runs are split in two at a multiple
// of eight near the middle.
template <typename T>
T pairwise_sum(const T *x, std::size_t n) {
  if (n < 8) {
    T sum = T(0);
    for (std::size_t i = 0; i < n; ++i) sum += x[i];
    return sum;
  }
  if (n > 128) {
    const std::size_t half = (n / 2) & ~static_cast<std::size_t>(7);
    return pairwise_sum(x, half) + pairwise_sum(x + half, n - half);
  }
  T s[8];
  for (int j = 0; j < 8; ++j) s[j] = x[j];
  std::size_t i = 8;
  for (; i + 8 <= n; i += 8)
    for (int j = 0; j < 8; ++j) s[j] += x[i + j];
  T sum = ((s[6] + s[7]) + (s[5] + s[4])) + ((s[3] + s[2]) + (s[1] + s[0]));
  for (; i < n; ++i) sum += x[i];
  return sum;
}

}  // namespace

float pairwise_sum32(const float *values, std::size_t n) { return pairwise_sum(values, n); }

double pairwise_sum64(const double *values, std::size_t n) { return pairwise_sum(values, n); }

}  // namespace korvel
