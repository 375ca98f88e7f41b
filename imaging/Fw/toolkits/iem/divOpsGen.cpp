/*
 * Divides a plane by a scalar by handing newResult a one-plane worker; newResult checks the
 * operand, selects the element type and supplies the plane the worker fills.
 */
#include "divOpsGen.h"

#include "iemArithmeticRules.h"

template <class T>
IemTPlane<T> divide(const IemTPlane<T> &a, double x, IemTPlane<T> result) {
  const double reciprocal = 1.0 / x;
  iem_arithmetic::scale(a, result, reciprocal);
  return result;
}

IemPlane operator/(const IemPlane &a, double x) {
  return iem_arithmetic::newResult(
      a, [x](const auto &in, auto out) { return divide(in, x, out); }, "divOpsGen", __LINE__);
}

// The template body is visible only here, so other files link against these three instantiations.
template IemTPlane<unsigned char> divide(const IemTPlane<unsigned char> &, double, IemTPlane<unsigned char>);
template IemTPlane<short> divide(const IemTPlane<short> &, double, IemTPlane<short>);
template IemTPlane<float> divide(const IemTPlane<float> &, double, IemTPlane<float>);
