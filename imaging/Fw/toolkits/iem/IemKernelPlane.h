// A float plane of filter weights with an odd number of rows and columns,
// and the convolution that slides it over a plane.
//
// The kernel is applied as it stands (kernel (0, 0) weighs the upper-left
// neighbour, no flip), the plane is mirrored about its edge rows and
// columns (the edge itself not repeated), and the weighted sum is divided by
// the kernel's sum when that is positive.
#pragma once

#include <cstdint>

#include "IemTPlane.h"

class IemKernelPlane : public IemTPlane<float> {
 public:
  // `values`, when given, holds rows x cols weights in row order. An even
  // number of rows or columns (0 included) is a "Dimension mismatch".
  IemKernelPlane(std::int32_t rows, std::int32_t cols, const double *values = nullptr);
  IemKernelPlane(const IemKernelPlane &other) = default;
  ~IemKernelPlane() override;

  // The weights summed in single precision row by row; 1 when the kernel
  // has no rows or the sum is not positive (a NaN sum stays NaN).
  float getSum() const;
  IemPlane convolve(const IemPlane &in) const;
};

// A new plane of in's type and size; "Dimension mismatch" for a kernel
// larger than the plane.
IemPlane convolve(const IemPlane &in, const IemKernelPlane &kernel);

// The typed worker: every element of `out` (of in's size).
template <class T>
IemTPlane<T> convolve(const IemTPlane<T> &in, IemTPlane<T> out, const IemKernelPlane &kernel);
