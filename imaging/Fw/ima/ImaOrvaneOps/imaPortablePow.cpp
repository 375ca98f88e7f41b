/*
 * Answers e = 0, a = 0 and a = 1 exactly, then computes exp(e * log(a)).
 */
#include "imaPortablePow.h"

#include <limits>

#include "SbaMath.h"

double imaPortablePow(double a, double e) {
  if (e == 0) return 1.0;
  if (a == 0) return e > 0 ? 0.0 : std::numeric_limits<double>::infinity();
  if (a == 1) return 1.0;
  return SbaMath::exp(e * SbaMath::log(a));
}
