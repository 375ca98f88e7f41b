// Element-wise sum of two planes.
#pragma once

#include "IemPlane.h"
#include "IemTPlane.h"

// A new plane of the wider operand type, sized like a; integer sums
// saturate, float sums are clamped to the finite range. "Dimension
// mismatch" when the sizes differ.
IemPlane operator+(const IemPlane &a, const IemPlane &b);

// The typed worker of each type combination that the sum uses.
template <class A, class B, class Res>
IemTPlane<Res> add(const IemTPlane<A> &a, const IemTPlane<B> &b, IemTPlane<Res> result);
