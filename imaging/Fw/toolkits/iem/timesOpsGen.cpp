#include "timesOpsGen.h"

#include "iemArithmeticRules.h"

namespace times_ops_gen {

struct Product {
  template <class V>
  V operator()(V a, V b) const {
    return a * b;
  }
};

}  // namespace times_ops_gen

template <class A, class B, class Res>
IemTPlane<Res> times(const IemTPlane<A> &a, const IemTPlane<B> &b, IemTPlane<Res> result) {
  iem_arithmetic::combine(a, b, result, times_ops_gen::Product{}, "times", "timesOpsGen", __LINE__);
  return result;
}

template <class T>
IemTPlane<T> times(const IemTPlane<T> &a, std::int32_t x, IemTPlane<T> result) {
  if constexpr (std::is_same_v<T, float>) {
    iem_arithmetic::scale(a, result, static_cast<double>(x));
  } else {
    const T *source = a.getData();
    T *target = result.getData();
    const std::size_t count = static_cast<std::size_t>(a.getRows()) * static_cast<std::size_t>(a.getCols());
    for (std::size_t i = 0; i < count; ++i)
      target[i] = iem_arithmetic::saturated<T>(static_cast<std::int64_t>(source[i]) * x);
  }
  return result;
}

template <class T>
IemTPlane<T> times(const IemTPlane<T> &a, double x, IemTPlane<T> result) {
  iem_arithmetic::scale(a, result, x);
  return result;
}

IemPlane operator*(const IemPlane &a, const IemPlane &b) {
  return iem_arithmetic::newResult(
      a, b, [](const auto &left, const auto &right, auto out) { return times(left, right, out); }, "timesOpsGen",
      __LINE__);
}

IemPlane &operator*=(IemPlane &a, const IemPlane &b) {
  a.checkValid();
  b.checkValid();
  const IemType *rejected = iemDispatchPair(a.dataType(), b.dataType(), [&](auto leftTag, auto rightTag) {
    using A = IemTagElement<decltype(leftTag)>;
    using B = IemTagElement<decltype(rightTag)>;
    const IemTPlane<A> target(a);
    times(target, IemTPlane<B>(b), target);
  });
  if (rejected != nullptr) iem_arithmetic::unsupported(*rejected, "timesOpsGen", __LINE__);
  return a;
}

IemPlane operator*(const IemPlane &a, std::int32_t x) {
  return iem_arithmetic::newResult(
      a, [x](const auto &in, auto out) { return times(in, x, out); }, "timesOpsGen", __LINE__);
}

IemPlane operator*(const IemPlane &a, double x) {
  return iem_arithmetic::newResult(
      a, [x](const auto &in, auto out) { return times(in, x, out); }, "timesOpsGen", __LINE__);
}

IemPlane &operator*=(IemPlane &a, double x) {
  a.checkValid();
  if (!iemDispatchType(a.dataType(), [&](auto tag) {
        using T = IemTagElement<decltype(tag)>;
        const IemTPlane<T> target(a);
        times(target, x, target);
      }))
    iem_arithmetic::unsupported(a.dataType(), "timesOpsGen", __LINE__);
  return a;
}

#define IEM_TIMES(A, B, Res) \
  template IemTPlane<Res> times<A, B, Res>(const IemTPlane<A> &, const IemTPlane<B> &, IemTPlane<Res>);
IEM_TIMES(unsigned char, unsigned char, unsigned char)
IEM_TIMES(unsigned char, short, unsigned char)
IEM_TIMES(unsigned char, short, short)
IEM_TIMES(short, unsigned char, short)
IEM_TIMES(unsigned char, float, unsigned char)
IEM_TIMES(unsigned char, float, float)
IEM_TIMES(float, unsigned char, float)
IEM_TIMES(short, short, short)
IEM_TIMES(short, float, short)
IEM_TIMES(short, float, float)
IEM_TIMES(float, short, float)
IEM_TIMES(float, float, float)

#define IEM_TIMES_SCALAR(T)                                                         \
  template IemTPlane<T> times<T>(const IemTPlane<T> &, std::int32_t, IemTPlane<T>); \
  template IemTPlane<T> times<T>(const IemTPlane<T> &, double, IemTPlane<T>);
IEM_TIMES_SCALAR(unsigned char)
IEM_TIMES_SCALAR(short)
IEM_TIMES_SCALAR(float)
