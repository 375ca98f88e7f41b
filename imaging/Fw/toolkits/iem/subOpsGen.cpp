#include "subOpsGen.h"

#include "iemArithmeticRules.h"
#include "iemFormat.h"
#include "iemPlaneDispatch.h"

namespace sub_ops_gen {
struct Difference {
  template <class V>
  V operator()(V a, V b) const {
    return a - b;
  }
};
}  // namespace sub_ops_gen

template <class A, class B, class Res>
IemTPlane<Res> sub(const IemTPlane<A> &a, const IemTPlane<B> &b, IemTPlane<Res> result) {
  iem_arithmetic::combine(a, b, result, sub_ops_gen::Difference{}, "sub", "subOpsGen", __LINE__);
  return result;
}

IemPlane operator-(const IemPlane &a, const IemPlane &b) {
  a.checkValid();
  b.checkValid();
  IemPlane result;
  const IemType *rejected = iemDispatchPair(a.dataType(), b.dataType(), [&](auto leftTag, auto rightTag) {
    using A = IemTagElement<decltype(leftTag)>;
    using B = IemTagElement<decltype(rightTag)>;
    using Res = iem_arithmetic::Wider<A, B>;
    result = sub(IemTPlane<A>(a), IemTPlane<B>(b), IemTPlane<Res>(a.getRows(), a.getCols()));
  });
  if (rejected != nullptr)
    throw IemError(IemErrUnsupportedPixelType, iemFormat("%s (in PLANE_DISPATCH)", rejected->getName()), "subOpsGen",
                   __LINE__);
  return result;
}

#define IEM_SUB(A, B, Res) \
  template IemTPlane<Res> sub<A, B, Res>(const IemTPlane<A> &, const IemTPlane<B> &, IemTPlane<Res>);
IEM_SUB(unsigned char, unsigned char, unsigned char)
IEM_SUB(unsigned char, short, short)
IEM_SUB(short, unsigned char, short)
IEM_SUB(unsigned char, float, float)
IEM_SUB(float, unsigned char, float)
IEM_SUB(short, short, short)
IEM_SUB(short, float, float)
IEM_SUB(float, short, float)
IEM_SUB(float, float, float)
