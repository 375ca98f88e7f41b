// The pipeline's images: rows × columns × channels samples (RGB, grey, or
// the planes of a larger array) with strides counted in elements, so a crop,
// a flipped or a turned view of an image is an image too, and every pixel map
// works on any layout. An image made here owns its samples (compact,
// row-major, from the process allocator, shared between copies); a borrowed
// view points into someone else's memory and must not outlive it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

#include "allocator.h"

namespace korvel {

// One pixel of an image: its first sample and the distance between its
// channels.
template <typename T>
struct PixelRef {
  T *first;
  std::ptrdiff_t channel_stride;

  PixelRef(T *first, std::ptrdiff_t channel_stride) : first(first), channel_stride(channel_stride) {}
  template <typename U>
    requires(std::is_same_v<T, const U>)
  PixelRef(const PixelRef<U> &other) : first(other.first), channel_stride(other.channel_stride) {}

  T &operator[](std::size_t channel) const {
    return first[static_cast<std::ptrdiff_t>(channel) * channel_stride];
  }
};

template <typename T>
struct ImageOf {
  T *data = nullptr;
  std::size_t rows = 0;
  std::size_t columns = 0;
  std::size_t channels = 0;
  std::ptrdiff_t row_stride = 0;
  std::ptrdiff_t column_stride = 0;
  std::ptrdiff_t channel_stride = 1;
  std::shared_ptr<void> owner;  // keeps owned samples alive; empty for a borrowed view

  ImageOf() = default;
  ImageOf(T *data, std::size_t rows, std::size_t columns, std::size_t channels, std::ptrdiff_t row_stride,
          std::ptrdiff_t column_stride, std::ptrdiff_t channel_stride)
      : data(data), rows(rows), columns(columns), channels(channels), row_stride(row_stride),
        column_stride(column_stride), channel_stride(channel_stride) {}
  // An image reads as a read-only one; the samples stay owned as they were.
  template <typename U>
    requires(std::is_same_v<T, const U>)
  ImageOf(const ImageOf<U> &other)
      : data(other.data), rows(other.rows), columns(other.columns), channels(other.channels),
        row_stride(other.row_stride), column_stride(other.column_stride), channel_stride(other.channel_stride),
        owner(other.owner) {}

  // A new compact row-major image, zero-filled.
  static ImageOf zeros(std::size_t rows, std::size_t columns, std::size_t channels) {
    ImageOf image;
    const std::size_t count = rows * columns * channels;
    if (channels != 0 && columns != 0 && count / channels / columns != rows) throw std::bad_array_new_length();
    if (count > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = count * sizeof(T);
    if (bytes != 0) {
      void *block = global_alloc_zeroed(bytes, alignof(T));
      if (block == nullptr) throw std::bad_alloc();
      image.owner = std::shared_ptr<void>(block, [bytes](void *p) { global_dealloc(p, bytes, alignof(T)); });
      image.data = static_cast<T *>(block);
    }
    image.rows = rows;
    image.columns = columns;
    image.channels = channels;
    image.channel_stride = 1;
    image.column_stride = static_cast<std::ptrdiff_t>(channels);
    image.row_stride = static_cast<std::ptrdiff_t>(channels * columns);
    return image;
  }

  // A view of samples owned elsewhere.
  static ImageOf borrow(T *data, std::size_t rows, std::size_t columns, std::size_t channels,
                        std::ptrdiff_t row_stride, std::ptrdiff_t column_stride,
                        std::ptrdiff_t channel_stride = 1) {
    return ImageOf(data, rows, columns, channels, row_stride, column_stride, channel_stride);
  }
  // A compact row-major view of samples owned elsewhere.
  static ImageOf row_major(T *data, std::size_t rows, std::size_t columns, std::size_t channels) {
    auto c = static_cast<std::ptrdiff_t>(channels);
    return ImageOf(data, rows, columns, channels, c * static_cast<std::ptrdiff_t>(columns), c, 1);
  }

  bool empty() const { return rows == 0 || columns == 0; }
  bool is_rgb() const { return channels == 3; }
  bool is_grey() const { return channels == 1; }
  bool is_compact() const {
    auto c = static_cast<std::ptrdiff_t>(channels);
    return channel_stride == 1 && column_stride == c &&
           (rows <= 1 || row_stride == c * static_cast<std::ptrdiff_t>(columns));
  }

  // Rows first .. first + count − 1 as a view of the same samples.
  ImageOf row_band(std::size_t first, std::size_t count) const {
    ImageOf band = *this;
    band.data = data + static_cast<std::ptrdiff_t>(first) * row_stride;
    band.rows = count;
    return band;
  }

  // The first sample of a pixel.
  T *pixel_ptr(std::size_t y, std::size_t x) const {
    return data + static_cast<std::ptrdiff_t>(y) * row_stride + static_cast<std::ptrdiff_t>(x) * column_stride;
  }
  PixelRef<T> pixel(std::size_t y, std::size_t x) const { return {pixel_ptr(y, x), channel_stride}; }
  T &at(std::size_t y, std::size_t x, std::size_t c) const {
    return pixel_ptr(y, x)[static_cast<std::ptrdiff_t>(c) * channel_stride];
  }
};

using Image16 = ImageOf<std::uint16_t>;
using Image8 = ImageOf<std::uint8_t>;

// An image as a read-only one, for calls that take `ImageOf<const T>`.
template <typename T>
ImageOf<const T> const_view_of(const ImageOf<T> &image) {
  return image;
}

}  // namespace korvel
