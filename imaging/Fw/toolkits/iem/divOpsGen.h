// Division of a plane by a scalar.
#pragma once

#include "IemPlane.h"
#include "IemTPlane.h"

// A new plane of a's type: every element times 1 / x (the reciprocal made
// once, in double precision; so 49 / 49 gives 0 in a byte plane), stored as
// the double product with a scalar is. x = 0 gives the type's extremes by
// sign, and 0 (NaN in float planes) for zero elements.
IemPlane operator/(const IemPlane &a, double x);

template <class T>
IemTPlane<T> divide(const IemTPlane<T> &a, double x, IemTPlane<T> result);
