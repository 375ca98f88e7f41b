/*
 * Solves x^2 + y^2 + ax + by + c = 0 for a, b and c by least squares through the normal equations.
 * Fewer than 3 rows or a nearly singular system yields the invalid circle.
 */
#include "CircleFit.h"
#include "CircleFitMatrix.h"

Circle Fit_Circle(const IemMatrix &Q) {
  const Circle invalid(-0.0, -0.0, -1.0);
  const std::int32_t k = Q.getRows();
  if (k < 3) return invalid;
  IemMatrix r(k, 1);
  for (std::int32_t i = 0; i < k; ++i) {
    const double *q = Q.getRow(i);
    r.getRow(i)[0] = -(q[0] * q[0] + q[1] * q[1]);
  }
  const IemMatrix Qt = transpose(Q);
  const IemMatrix N = matrixMultiply(Qt, Q);
  if (isNearlySingular3(N, 1e-07) != 0) return invalid;
  const IemMatrix abc = matrixMultiply(matrixMultiply(N.inverse(), Qt), r);
  return Circle(abc.getRow(0)[0], abc.getRow(1)[0], abc.getRow(2)[0]);
}
