// Element-wise products: of two planes, in place, and with a scalar.
#pragma once

#include <cstdint>

#include "IemPlane.h"
#include "IemTPlane.h"

// A new plane of the wider operand type, sized like a; "Dimension
// mismatch" when the sizes differ.
IemPlane operator*(const IemPlane &a, const IemPlane &b);
// a keeps its type; a float factor into a byte or short target goes
// through single precision and the clipping rule. Nothing is written when
// the sizes differ.
IemPlane &operator*=(IemPlane &a, const IemPlane &b);
// A new plane of a's type: exact saturated products for byte and short.
IemPlane operator*(const IemPlane &a, std::int32_t x);
// A new plane of a's type: double products clamped, truncated into byte
// and short (never rounded to single first).
IemPlane operator*(const IemPlane &a, double x);
IemPlane &operator*=(IemPlane &a, double x);

// The typed workers.
template <class A, class B, class Res>
IemTPlane<Res> times(const IemTPlane<A> &a, const IemTPlane<B> &b, IemTPlane<Res> result);
template <class T>
IemTPlane<T> times(const IemTPlane<T> &a, std::int32_t x, IemTPlane<T> result);
template <class T>
IemTPlane<T> times(const IemTPlane<T> &a, double x, IemTPlane<T> result);
