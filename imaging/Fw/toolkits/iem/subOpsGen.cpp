#include "subOpsGen.h"

#include "iemArithmeticRules.h"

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
  return iem_arithmetic::newResult(
      a, b, [](const auto &left, const auto &right, auto out) { return sub(left, right, out); }, "subOpsGen",
      __LINE__);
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
