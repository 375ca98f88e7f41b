/*
 * Builds a new matrix in which element (j, i) is A's element (i, j).
 */
#include "CircleFitMatrix.h"

IemMatrix transpose(const IemMatrix &A) {
  IemMatrix T(A.getCols(), A.getRows());
  for (std::int32_t i = 0; i < A.getRows(); ++i) {
    const double *a = A.getRow(i);
    for (std::int32_t j = 0; j < A.getCols(); ++j) T.getRow(j)[i] = a[j];
  }
  return T;
}
