#include "luDecompose.h"

#include <cmath>
#include <utility>
#include <vector>

#include "IemError.h"

namespace lu_decompose {

constexpr double kTinyPivot = 1.1920928955078125e-07;

// The transpose's view of a matrix.
class Transposed {
 public:
  explicit Transposed(const IemMatrix &matrix) : matrix_(matrix) {}
  double &operator()(std::int32_t i, std::int32_t j) const { return matrix_.getBody()->getRow(j)[i]; }

 private:
  const IemMatrix &matrix_;
};

}  // namespace lu_decompose

std::int32_t luDecompose(IemMatrix &matrix, std::int32_t *index) {
  using lu_decompose::kTinyPivot;
  const lu_decompose::Transposed t(matrix);
  const std::int32_t n = matrix.getRows();
  std::vector<double> scale(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    double big = 0.0;
    for (std::int32_t j = 0; j < n; ++j) big = std::max(big, std::fabs(t(i, j)));
    if (big == 0.0) throw IemError(IemErrUnspecified, "matrix is singular", "IemMatrix", __LINE__);
    scale[static_cast<std::size_t>(i)] = 1.0 / big;
  }
  std::int32_t parity = 1;
  for (std::int32_t j = 0; j < n; ++j) {
    for (std::int32_t i = 1; i < j; ++i) {
      double sum = t(i, j);
      for (std::int32_t k = 0; k < i; ++k) sum -= t(i, k) * t(k, j);
      t(i, j) = sum;
    }
    double big = 0.0;
    std::int32_t pivot = j;
    for (std::int32_t i = j; i < n; ++i) {
      double sum = t(i, j);
      for (std::int32_t k = 0; k < j; ++k) sum -= t(i, k) * t(k, j);
      t(i, j) = sum;
      const double d = scale[static_cast<std::size_t>(i)] * std::fabs(sum);
      if (d >= big) {
        big = d;
        pivot = i;
      }
    }
    if (pivot != j) {
      for (std::int32_t k = 0; k < n; ++k) std::swap(t(pivot, k), t(j, k));
      scale[static_cast<std::size_t>(pivot)] = scale[static_cast<std::size_t>(j)];
      parity = -parity;
    }
    index[j] = pivot;
    if (j < n - 1) {
      if (t(j, j) == 0.0) t(j, j) = kTinyPivot;
      const double reciprocal = 1.0 / t(j, j);
      for (std::int32_t i = j + 1; i < n; ++i) t(i, j) *= reciprocal;
    }
  }
  if (n > 0 && t(n - 1, n - 1) == 0.0) t(n - 1, n - 1) = kTinyPivot;
  return parity;
}

void luBackSubstitute(double *b, const IemMatrix &matrix, const std::int32_t *index) {
  const lu_decompose::Transposed t(matrix);
  const std::int32_t n = matrix.getRows();
  std::int32_t first = -1;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t p = index[i];
    double s = b[p];
    b[p] = b[i];
    if (first >= 0) {
      for (std::int32_t k = first; k < i; ++k) s -= t(i, k) * b[k];
    } else if (s != 0.0) {
      first = i;
    }
    b[i] = s;
  }
  for (std::int32_t i = n - 1; i >= 0; --i) {
    double s = b[i];
    for (std::int32_t k = i + 1; k < n; ++k) s -= t(i, k) * b[k];
    b[i] = s / t(i, i);
  }
}
