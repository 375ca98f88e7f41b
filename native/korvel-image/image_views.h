// The shared image types seen through the pixel maps' views, so that a
// developed frame, a fallback picture or a crop of either can go straight into
// a map, and a map's result straight into a writer.
#pragma once

#include "image.h"
#include "pixel_maps.h"

namespace korvel {

template <typename T>
ArrayView3<T> view_of(const ImageOf<T> &image) {
  return ArrayView3<T>(image.data, image.rows, image.columns, image.channels, image.row_stride,
                       image.column_stride, image.channel_stride);
}

template <typename T>
ArrayView3<const T> const_view_of(const ImageOf<T> &image) {
  return view_of(image);
}

// One channel of an image as a plane.
template <typename T>
ArrayView2<T> plane_of(const ImageOf<T> &image, std::size_t channel) {
  return ArrayView2<T>::channel_of(view_of(image), channel);
}

}  // namespace korvel
