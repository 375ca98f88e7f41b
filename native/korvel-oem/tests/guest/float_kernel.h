// A floating-point routine built twice, into the test library and into the
// host tests, so that its emulated result can be compared bit for bit with
// the host's.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

void korvel_float_kernel(const double *in, unsigned n, double *out);

#ifdef __cplusplus
}
#endif
