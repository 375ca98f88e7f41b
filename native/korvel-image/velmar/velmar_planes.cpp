/*
 * Builds the erosions and the 3 × 3 minimum from two shifted copies of a plane joined with the
 * plane itself, and the box means straight from 4 × 4 blocks. Results go to new planes and inputs
 * are only read, so rows can be worked on in parallel.
 */
#include "velmar_planes.h"

#include <algorithm>

#include "clamped_index.h"

namespace korvel {

namespace {

// A positive offset moves the content left: a row 5, 6, 7 with offset 1 becomes 6, 7, 7.
template <typename T>
Array2<T> shifted_columns(ArrayView2<const T> in, std::ptrdiff_t offset) {
  Array2<T> out(in.rows, in.columns);
  auto o = out.view();
  parallel_rows(in.rows, [&](std::size_t y) {
    for (std::size_t x = 0; x < in.columns; ++x)
      o.at(y, x) = in.at(y, clamped_index(static_cast<std::ptrdiff_t>(x) + offset, in.columns));
  });
  return out;
}

template <typename T>
Array2<T> shifted_rows(ArrayView2<const T> in, std::ptrdiff_t offset) {
  Array2<T> out(in.rows, in.columns);
  auto o = out.view();
  parallel_rows(in.rows, [&](std::size_t y) {
    const std::size_t from = clamped_index(static_cast<std::ptrdiff_t>(y) + offset, in.rows);
    for (std::size_t x = 0; x < in.columns; ++x) o.at(y, x) = in.at(from, x);
  });
  return out;
}

// out = f(a, b, c) at every position of three planes of one size.
template <typename T, typename F>
Array2<T> combine3(const Array2<T> &a, const Array2<T> &b, ArrayView2<const T> c, F f) {
  // The size comes from c, so a and b must be at least as large.
  Array2<T> out(c.rows, c.columns);
  auto o = out.view();
  auto av = a.view(), bv = b.view();
  parallel_rows(c.rows, [&](std::size_t y) {
    for (std::size_t x = 0; x < c.columns; ++x) o.at(y, x) = f(av.at(y, x), bv.at(y, x), c.at(y, x));
  });
  return out;
}

std::uint8_t all_set(std::uint8_t a, std::uint8_t b, std::uint8_t c) { return (a && b && c) ? 1 : 0; }
// Starting from the centre c matters for NaN: a NaN centre stays NaN, while a NaN neighbour is
// passed over.
float smallest(float a, float b, float c) { return std::min(std::min(c, a), b); }

}  // namespace

// Rows and columns beyond the last full block are dropped, and a side under 4 gives an empty
// plane.
Plane box_mean_4x4(ArrayView2<const float> plane) {
  Plane out(plane.rows / 4, plane.columns / 4);
  auto o = out.view();
  parallel_rows(out.rows, [&](std::size_t i) {
    for (std::size_t j = 0; j < out.columns; ++j) {
      float sum = 0.0f;
      for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t c = 0; c < 4; ++c) sum += plane.at(4 * i + r, 4 * j + c);
      o.at(i, j) = sum * 0.0625f;
    }
  });
  return out;
}

Plane shift_columns(ArrayView2<const float> plane, std::ptrdiff_t offset) {
  return shifted_columns(plane, offset);
}
Plane shift_rows(ArrayView2<const float> plane, std::ptrdiff_t offset) {
  return shifted_rows(plane, offset);
}
Mask shift_columns(ArrayView2<const std::uint8_t> mask, std::ptrdiff_t offset) {
  return shifted_columns(mask, offset);
}
Mask shift_rows(ArrayView2<const std::uint8_t> mask, std::ptrdiff_t offset) {
  return shifted_rows(mask, offset);
}

// The plane's edge does not erode a run: at column 0 with radius 3 only columns 0 and 3 are
// tested.
Mask erode_horizontal(ArrayView2<const std::uint8_t> mask, std::ptrdiff_t radius) {
  return combine3(shift_columns(mask, -radius), shift_columns(mask, radius), mask, all_set);
}

Mask erode_vertical(ArrayView2<const std::uint8_t> mask, std::ptrdiff_t radius) {
  return combine3(shift_rows(mask, -radius), shift_rows(mask, radius), mask, all_set);
}

Plane minimum_3x3(ArrayView2<const float> plane) {
  const Plane across = combine3(shift_columns(plane, -1), shift_columns(plane, 1), plane, smallest);
  // This pass must read the result of the first one; reading the plane again would miss the four
  // diagonal neighbours.
  return combine3(shift_rows(across.view(), -1), shift_rows(across.view(), 1), across.view(), smallest);
}

}  // namespace korvel
