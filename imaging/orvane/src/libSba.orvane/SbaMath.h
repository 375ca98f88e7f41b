// The few real functions scene balance needs, written out so that the host
// build and the emulated DLL round every one of them the same way and the
// DLL reaches no mathematics of the system's runtime. Every routine works
// in double precision with plain additions and multiplications (no fused
// operations), so equal inputs give equal bits on both builds.
#pragma once

class SbaMath {
 public:
  // The correctly rounded square root (the processor's own instruction).
  static double sqrt(double x);
  static double exp(double x);
  // The natural logarithm; NaN below 0, −∞ at 0.
  static double log(double x);
  // exp(x) − 1 without the loss of the leading 1 near zero.
  static double expm1(double x);
  static double tanh(double x);
  static double sin(double x);
  static double cos(double x);
  // For x in −1 … 1; NaN outside.
  static double acos(double x);
};
