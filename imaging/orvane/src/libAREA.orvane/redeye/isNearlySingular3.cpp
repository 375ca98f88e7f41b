/*
 * Tests a 3x3 matrix by its determinant, expanded along the first row; another size gives -1.
 */
#include <cmath>

#include "CircleFitMatrix.h"

int isNearlySingular3(const IemMatrix &A, double epsilon) {
  if (A.getRows() != 3 || A.getCols() != 3) return -1;
  const double *r0 = A.getRow(0);
  const double *r1 = A.getRow(1);
  const double *r2 = A.getRow(2);
  const double det = r0[0] * (r1[1] * r2[2] - r1[2] * r2[1]) - r0[1] * (r1[0] * r2[2] - r1[2] * r2[0]) +
                     r0[2] * (r1[0] * r2[1] - r1[1] * r2[0]);
  // The limit is absolute: scaling A by 10 scales det by 1000.
  return std::fabs(det) < epsilon ? 1 : 0;
}
