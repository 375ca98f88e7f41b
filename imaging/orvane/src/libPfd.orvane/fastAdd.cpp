/*
 * Lets pfdRowwise check the planes and run COptimize::Add16 row by row.
 */
#include "Pfd.h"
#include "pfdRowwise.h"

void fastAdd(const IemTPlane<short> &a, const IemTPlane<short> &b, IemTPlane<short> &destination) {
  pfdRowwise(a, b, destination, "fastAdd", &COptimize::Add16);
}
