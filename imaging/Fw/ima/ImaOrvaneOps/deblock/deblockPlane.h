// Pieces the deblocking stages share: a view of one plane, the mirror that
// extends a plane by k samples on every side, the byte conversion of a
// smoothed value and the weighted sum over a square window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

struct DeblockPlane {
  std::uint8_t *data;
  std::int32_t width;
  std::int32_t height;
  std::int32_t stride;

  std::uint8_t *row(std::int32_t y) const { return data + static_cast<std::ptrdiff_t>(y) * stride; }
};

// Heap memory that a stage may fail to get; empty then.
template <class T>
std::unique_ptr<T[]> deblockAllocate(std::size_t count) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[count]());
}

// Index i of a side of n samples mirrored without repeating the edge
// sample: -1 becomes 1 and n becomes n - 2. Needs |overhang| < n.
inline std::int32_t deblockMirrorIndex(std::int32_t i, std::int32_t n) {
  if (i < 0) return -i;
  if (i >= n) return 2 * (n - 1) - i;
  return i;
}

// A (width + 2k) x (height + 2k) copy of the plane mirrored by k samples on
// every side, row stride width + 2k, followed by `spare` zero bytes that a
// reader may run into past the last row; empty when memory runs out. Needs
// sides above k.
std::unique_ptr<std::uint8_t[]> deblockMirror(const DeblockPlane &plane, std::int32_t k, std::size_t spare = 0);

// The smoothed value as a byte: clamped, rounded half up with a margin.
inline std::uint8_t deblockToByte(double v) {
  if (v < 0) return 0;
  if (v > 255) return 255;
  return static_cast<std::uint8_t>(static_cast<std::int32_t>(v + 0.5000000001));
}

// The kernel-weighted sum of the N x N window around `centre`, kernel row
// by kernel row, in one fixed order so that every build gives the same
// bits.
template <std::int32_t N>
double deblockWindowSum(const std::uint8_t *centre, std::ptrdiff_t stride, const double (&kernel)[N][N]) {
  constexpr std::int32_t r = N / 2;
  double sum = 0.0;
  for (std::int32_t dy = -r; dy <= r; ++dy) {
    const std::uint8_t *row = centre + dy * stride;
    const double *weights = kernel[dy + r];
    for (std::int32_t dx = -r; dx <= r; ++dx) sum += static_cast<double>(row[dx]) * weights[dx + r];
  }
  return sum;
}
