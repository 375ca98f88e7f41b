/*
 * Sums planes in two steps: operator+ lets newResult supply typed operands and a result plane, and
 * add runs Sum over them through combine.
 */
#include "addOpsGen.h"

#include "iemArithmeticRules.h"

namespace add_ops_gen {
// A plain sum of two values of one type; it does no limiting itself.
struct Sum {
  template <class V>
  V operator()(V a, V b) const {
    return a + b;
  }
};
}  // namespace add_ops_gen

template <class A, class B, class Res>
IemTPlane<Res> add(const IemTPlane<A> &a, const IemTPlane<B> &b, IemTPlane<Res> result) {
  iem_arithmetic::combine(a, b, result, add_ops_gen::Sum{}, "add", "addOpsGen", __LINE__);
  return result;
}

IemPlane operator+(const IemPlane &a, const IemPlane &b) {
  return iem_arithmetic::newResult(
      a, b, [](const auto &left, const auto &right, auto out) { return add(left, right, out); }, "addOpsGen",
      __LINE__);
}

#define IEM_ADD(A, B, Res) \
  template IemTPlane<Res> add<A, B, Res>(const IemTPlane<A> &, const IemTPlane<B> &, IemTPlane<Res>);
// The body of add is visible only here, so every combination callers link against needs a line;
// Res is the wider operand type.
IEM_ADD(unsigned char, unsigned char, unsigned char)
IEM_ADD(unsigned char, short, short)
IEM_ADD(short, unsigned char, short)
IEM_ADD(unsigned char, float, float)
IEM_ADD(float, unsigned char, float)
IEM_ADD(short, short, short)
IEM_ADD(short, float, float)
IEM_ADD(float, short, float)
IEM_ADD(float, float, float)
