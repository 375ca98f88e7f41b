// Element-wise difference of two planes.
#pragma once

#include "IemPlane.h"
#include "IemTPlane.h"

// A new plane of the wider operand type, sized like a: a - b; integer results
// saturate, float results are clamped to the finite range. "Dimension
// mismatch" when the sizes differ.
IemPlane operator-(const IemPlane &a, const IemPlane &b);

// The typed worker of each type combination that the difference uses.
template <class A, class B, class Res>
IemTPlane<Res> sub(const IemTPlane<A> &a, const IemTPlane<B> &b, IemTPlane<Res> result);
