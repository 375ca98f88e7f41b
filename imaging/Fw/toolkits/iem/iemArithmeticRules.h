// How element-wise arithmetic computes and stores its results, so that no
// result wraps around: integer results saturate, float results are clamped
// to the finite float range (NaN kept), and a real value stored into an
// integer element is compared as a double, clamped and truncated (NaN 0).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "IemElement.h"
#include "IemError.h"
#include "IemTPlane.h"
#include "iemElementConverters.h"
#include "iemFormat.h"
#include "iemPlaneDispatch.h"

namespace iem_arithmetic {

// The result type of a sum, difference or product of two planes.
template <class A, class B>
using Wider = std::conditional_t<std::is_same_v<A, float> || std::is_same_v<B, float>, float,
                                 std::conditional_t<std::is_same_v<A, short> || std::is_same_v<B, short>, short,
                                                    unsigned char>>;

template <class T>
constexpr double kMin = std::is_same_v<T, unsigned char> ? 0.0 : std::is_same_v<T, short> ? -32768.0 : -kIemFloatMax;
template <class T>
constexpr double kMax = std::is_same_v<T, unsigned char> ? 255.0 : std::is_same_v<T, short> ? 32767.0 : kIemFloatMax;

// An exact integer result, saturated.
template <class T>
inline T saturated(std::int64_t value) {
  constexpr auto low = static_cast<std::int64_t>(kMin<T>), high = static_cast<std::int64_t>(kMax<T>);
  return static_cast<T>(value < low ? low : value > high ? high : value);
}

// A double result into an element: floats clamped and rounded to nearest
// (NaN stays), integers clamped and truncated toward zero (NaN 0).
template <class T>
inline T stored(double value) {
  if constexpr (std::is_same_v<T, float>) {
    if (value < -kIemFloatMax) return static_cast<float>(-kIemFloatMax);
    if (value > kIemFloatMax) return static_cast<float>(kIemFloatMax);
    return static_cast<float>(value);
  } else {
    if (std::isnan(value)) return 0;
    if (value < kMin<T>) return static_cast<T>(kMin<T>);
    if (value > kMax<T>) return static_cast<T>(kMax<T>);
    return static_cast<T>(static_cast<std::int32_t>(value));
  }
}

// The result of one element pair: integer pairs in exact integer
// arithmetic; a float result from doubles; a float operand into an integer
// target through single precision and then the clipping rule.
template <class Res, class A, class B, class Op>
inline Res combined(A a, B b, Op op) {
  if constexpr (std::is_same_v<Res, float>) {
    return stored<float>(op(static_cast<double>(a), static_cast<double>(b)));
  } else if constexpr (std::is_same_v<B, float>) {
    const auto single = static_cast<float>(op(static_cast<double>(a), static_cast<double>(b)));
    if constexpr (std::is_same_v<Res, unsigned char>) return iemClampToByte(single);
    else return iemClampToShort(single);
  } else {
    return saturated<Res>(op(static_cast<std::int64_t>(a), static_cast<std::int64_t>(b)));
  }
}

// "<worker>(IemTPlane<a> const &, IemTPlane<b> const &, IemTPlane<result>): Dimension Mismatch"
template <class A, class B, class Res>
std::string mismatchText(const char *worker) {
  return std::string(worker) + "(IemTPlane<" + IemElement<A>::type.getName() + "> const &, IemTPlane<" +
         IemElement<B>::type.getName() + "> const &, IemTPlane<" + IemElement<Res>::type.getName() +
         ">): Dimension Mismatch";
}

// Applies op to every element pair of two planes of equal size into the
// result (of the left operand's size); "Dimension mismatch" before any
// write otherwise.
template <class A, class B, class Res, class Op>
void combine(const IemTPlane<A> &a, const IemTPlane<B> &b, IemTPlane<Res> &result, Op op, const char *worker,
             const char *file, std::int32_t line) {
  if (a.getRows() != b.getRows() || a.getCols() != b.getCols())
    throw IemError(IemErrDimensionMismatch, mismatchText<A, B, Res>(worker), file, line);
  const A *left = a.getData();
  const B *right = b.getData();
  Res *out = result.getData();
  const std::size_t count = static_cast<std::size_t>(a.getRows()) * static_cast<std::size_t>(a.getCols());
  for (std::size_t i = 0; i < count; ++i) out[i] = combined<Res>(left[i], right[i], op);
}

// Every element of a plane times a double factor, stored by `stored`.
template <class T>
void scale(const IemTPlane<T> &in, IemTPlane<T> &out, double factor) {
  const T *source = in.getData();
  T *target = out.getData();
  const std::size_t count = static_cast<std::size_t>(in.getRows()) * static_cast<std::size_t>(in.getCols());
  for (std::size_t i = 0; i < count; ++i) target[i] = stored<T>(static_cast<double>(source[i]) * factor);
}

[[noreturn]] inline void unsupported(const IemType &type, const char *file, std::int32_t line) {
  throw IemError(IemErrUnsupportedPixelType, iemFormat("%s (in PLANE_DISPATCH)", type.getName()), file, line);
}

// The plane-level form of a two-plane worker: both operands checked (the
// left first), then worker(typed a, typed b, new plane of the wider type
// sized like a) for their element types. `file` and `line` name the
// operator for an unsupported type.
template <class Worker>
IemPlane newResult(const IemPlane &a, const IemPlane &b, Worker worker, const char *file, std::int32_t line) {
  a.checkValid();
  b.checkValid();
  IemPlane result;
  const IemType *rejected = iemDispatchPair(a.dataType(), b.dataType(), [&](auto leftTag, auto rightTag) {
    using A = IemTagElement<decltype(leftTag)>;
    using B = IemTagElement<decltype(rightTag)>;
    result = worker(IemTPlane<A>(a), IemTPlane<B>(b), IemTPlane<Wider<A, B>>(a.getRows(), a.getCols()));
  });
  if (rejected != nullptr) unsupported(*rejected, file, line);
  return result;
}

// The same for a one-plane worker: worker(typed a, new plane of a's type
// and size).
template <class Worker>
IemPlane newResult(const IemPlane &a, Worker worker, const char *file, std::int32_t line) {
  a.checkValid();
  IemPlane result;
  if (!iemDispatchType(a.dataType(), [&](auto tag) {
        using T = IemTagElement<decltype(tag)>;
        result = worker(IemTPlane<T>(a), IemTPlane<T>(a.getRows(), a.getCols()));
      }))
    unsupported(a.dataType(), file, line);
  return result;
}

}  // namespace iem_arithmetic
