#include "float_kernel.h"

// Mixed double and float arithmetic, divisions, integer conversions and an
// iterated square root: enough for a difference in rounding, contraction or
// intermediate precision between the two builds to show.
void korvel_float_kernel(const double *in, unsigned n, double *out) {
  for (unsigned i = 0; i < n; ++i) {
    const double x = in[i];
    const double p = ((0.3 * x - 1.7) * x + 2.25) * x - 0.125;
    const double q = p / (1.0 + x * x);
    const float f = (float)q * 1.5f + (float)x / 3.0f;
    double r = 1.0;
    for (int k = 0; k < 8; ++k) r = 0.5 * (r + (x * x + 1.0) / r);
    const int whole = (int)(q * 1000.0);
    out[i] = q + (double)f - r * 1e-3 + (double)whole * 1e-7;
  }
}
