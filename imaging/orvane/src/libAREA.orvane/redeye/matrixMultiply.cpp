/*
 * Multiplies two matrices into a new one as row-by-column sums, and throws IemError before the
 * result is made when A's column count differs from B's row count.
 */
#include "CircleFitMatrix.h"
#include "IemError.h"

IemMatrix matrixMultiply(const IemMatrix &A, const IemMatrix &B) {
  if (A.getCols() != B.getRows())
    throw IemError(IemErrDimensionMismatch, "DIMENSION MISMATCH IN matrixMultiply", "matrixMultiply", __LINE__);
  IemMatrix M(A.getRows(), B.getCols());
  for (std::int32_t i = 0; i < A.getRows(); ++i) {
    const double *a = A.getRow(i);
    double *m = M.getRow(i);
    for (std::int32_t j = 0; j < B.getCols(); ++j) {
      double sum = 0.0;
      for (std::int32_t k = 0; k < A.getCols(); ++k) sum += a[k] * B.getRow(k)[j];
      m[j] = sum;
    }
  }
  return M;
}
