/*
 * Lets pfdRowwise check the planes and run COptimize::Sub16 row by row.
 */
#include "Pfd.h"
#include "pfdRowwise.h"

void fastSubtract(const IemTPlane<short> &a, const IemTPlane<short> &b, IemTPlane<short> &destination) {
  pfdRowwise(a, b, destination, "fastSubtract", &COptimize::Sub16);
}
