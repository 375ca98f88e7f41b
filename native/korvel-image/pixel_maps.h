// Arrays of pixels and the parallel maps over them.
//
// Most per-pixel work of the pipeline reads one array and writes another of
// the same rows × columns, or changes one array in place. Images (image.h) and
// planes carry element strides, so a map works on any layout (a crop of a larger array, a flipped
// view with negative strides, planar or interleaved channels). New arrays are
// always compact and row-major, and their samples come from the process
// allocator since they are the large buffers of the library.
//
// The maps run on the process-wide oneTBB pool, split by rows. Every output
// position is written by exactly one task from read-only inputs, so results
// never depend on the number of threads or the order of the pieces.
#pragma once

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "allocator.h"
#include "failure.h"
#include "image.h"

namespace korvel {

template <typename T>
using Buffer = std::vector<T, ProcessAllocator<T>>;

// rows × columns samples with strides counted in elements.
template <typename T>
struct ArrayView2 {
  T *data = nullptr;
  std::size_t rows = 0;
  std::size_t columns = 0;
  std::ptrdiff_t row_stride = 0;
  std::ptrdiff_t column_stride = 1;

  ArrayView2() = default;
  ArrayView2(T *data, std::size_t rows, std::size_t columns, std::ptrdiff_t row_stride,
             std::ptrdiff_t column_stride)
      : data(data), rows(rows), columns(columns), row_stride(row_stride), column_stride(column_stride) {}
  template <typename U>
    requires(std::is_same_v<T, const U>)
  ArrayView2(const ArrayView2<U> &other)
      : ArrayView2(other.data, other.rows, other.columns, other.row_stride, other.column_stride) {}

  static ArrayView2 row_major(T *data, std::size_t rows, std::size_t columns) {
    return ArrayView2(data, rows, columns, static_cast<std::ptrdiff_t>(columns), 1);
  }
  // One channel of an image.
  static ArrayView2 channel_of(const ImageOf<T> &image, std::size_t channel) {
    return ArrayView2(image.data + static_cast<std::ptrdiff_t>(channel) * image.channel_stride,
                      image.rows, image.columns, image.row_stride, image.column_stride);
  }

  bool empty() const { return rows == 0 || columns == 0; }
  T &at(std::size_t y, std::size_t x) const {
    return data[static_cast<std::ptrdiff_t>(y) * row_stride +
                static_cast<std::ptrdiff_t>(x) * column_stride];
  }
};

// A compact row-major array of rows × columns × channels owned by the caller.
template <typename T>
struct Array3 {
  std::size_t rows = 0;
  std::size_t columns = 0;
  std::size_t channels = 0;
  Buffer<T> samples;

  Array3() = default;
  Array3(std::size_t rows, std::size_t columns, std::size_t channels)
      : rows(rows), columns(columns), channels(channels), samples(rows * columns * channels) {}

  ImageOf<T> view() { return ImageOf<T>::row_major(samples.data(), rows, columns, channels); }
  ImageOf<const T> view() const {
    return ImageOf<const T>::row_major(samples.data(), rows, columns, channels);
  }
};

// A compact row-major array of rows × columns owned by the caller.
template <typename T>
struct Array2 {
  std::size_t rows = 0;
  std::size_t columns = 0;
  Buffer<T> samples;

  Array2() = default;
  Array2(std::size_t rows, std::size_t columns) : rows(rows), columns(columns), samples(rows * columns) {}

  ArrayView2<T> view() { return ArrayView2<T>::row_major(samples.data(), rows, columns); }
  ArrayView2<const T> view() const {
    return ArrayView2<const T>::row_major(samples.data(), rows, columns);
  }
};

// One channel of an image as a plane.
template <typename T>
ArrayView2<T> plane_of(const ImageOf<T> &image, std::size_t channel) {
  return ArrayView2<T>::channel_of(image, channel);
}

// Runs `row_task(y)` for every row 0 .. rows-1 on the pool and returns when all
// are done. Each task must write only what belongs to its own row.
template <typename RowTask>
void parallel_rows(std::size_t rows, RowTask &&row_task) {
  if (rows == 0) return;
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, rows), [&](const tbb::blocked_range<std::size_t> &r) {
    for (std::size_t y = r.begin(); y != r.end(); ++y) row_task(y);
  });
}

// Applies `fn(PixelRef<T>)` to every pixel of `image`, in place.
template <typename T, typename PixelFn>
void map_pixels(ImageOf<T> image, PixelFn &&fn) {
  if (image.empty()) return;
  parallel_rows(image.rows, [&](std::size_t y) {
    for (std::size_t x = 0; x < image.columns; ++x) fn(image.pixel(y, x));
  });
}

// Applies `fn(PixelRef<const In>, PixelRef<Out>)` at every position of two
// views of equal rows × columns.
template <typename In, typename Out, typename PixelFn>
void map_pixels(ImageOf<In> in, ImageOf<Out> out, PixelFn &&fn) {
  KORVEL_CHECK(in.rows == out.rows && in.columns == out.columns);
  if (in.empty()) return;
  parallel_rows(in.rows, [&](std::size_t y) {
    for (std::size_t x = 0; x < in.columns; ++x) fn(in.pixel(y, x), out.pixel(y, x));
  });
}

// Maps every pixel of `in` into a new compact array of `out_channels`.
template <typename Out, typename In, typename PixelFn>
Array3<Out> map_pixels_new(ImageOf<In> in, std::size_t out_channels, PixelFn &&fn) {
  Array3<Out> out(in.rows, in.columns, out_channels);
  map_pixels(in, out.view(), fn);
  return out;
}

// Applies `fn(T &sample)` to every sample of a plane, in place.
template <typename T, typename SampleFn>
void map_samples(ArrayView2<T> plane, SampleFn &&fn) {
  if (plane.empty()) return;
  parallel_rows(plane.rows, [&](std::size_t y) {
    for (std::size_t x = 0; x < plane.columns; ++x) fn(plane.at(y, x));
  });
}

// Widens lo and hi at each position to the minimum and maximum of their own
// value and P's four direct neighbours inside the plane; NaN never wins.
void neighbour_min_max(ArrayView2<const float> source, ArrayView2<float> lo, ArrayView2<float> hi);

// A[y][x] += w × P[y + dy][x + dx], with positions outside P adding nothing.
void add_shifted_plane(ArrayView2<float> accumulator, ArrayView2<const float> source,
                       std::ptrdiff_t dy, std::ptrdiff_t dx, float weight);

// The first two bytes of every whole chunk of `chunk` bytes as a little-endian
// 16-bit number over 65535; a trailing part chunk is ignored.
std::vector<float> u16_bytes_to_unit_floats(std::span<const std::uint8_t> bytes, std::size_t chunk);

}  // namespace korvel
