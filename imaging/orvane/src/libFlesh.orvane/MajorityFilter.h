// Smooths a 0/255 mask in place by its four neighbours (left, above,
// right, below): a set pixel stays set when at least two of them are
// positive, a clear pixel stays clear when at least two of them are zero.
// The outermost rows and columns become 0.
#pragma once

#include "IemTPlane.h"

template <class T>
void MajorityFilter(IemTPlane<T> &plane);

extern template void MajorityFilter<unsigned char>(IemTPlane<unsigned char> &);
extern template void MajorityFilter<short>(IemTPlane<short> &);
