#include "divOpsGen.h"

#include "iemArithmeticRules.h"
#include "iemFormat.h"
#include "iemPlaneDispatch.h"

template <class T>
IemTPlane<T> divide(const IemTPlane<T> &a, double x, IemTPlane<T> result) {
  const double reciprocal = 1.0 / x;
  iem_arithmetic::scale(a, result, reciprocal);
  return result;
}

IemPlane operator/(const IemPlane &a, double x) {
  a.checkValid();
  IemPlane result;
  if (!iemDispatchType(a.dataType(), [&](auto tag) {
        using T = IemTagElement<decltype(tag)>;
        result = divide(IemTPlane<T>(a), x, IemTPlane<T>(a.getRows(), a.getCols()));
      }))
    throw IemError(IemErrUnsupportedPixelType, iemFormat("%s (in PLANE_DISPATCH)", a.dataType().getName()),
                   "divOpsGen", __LINE__);
  return result;
}

template IemTPlane<unsigned char> divide(const IemTPlane<unsigned char> &, double, IemTPlane<unsigned char>);
template IemTPlane<short> divide(const IemTPlane<short> &, double, IemTPlane<short>);
template IemTPlane<float> divide(const IemTPlane<float> &, double, IemTPlane<float>);
