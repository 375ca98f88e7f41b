// The samples of an image in row, column, channel order, whatever its
// layout: images compare equal when these do.
#pragma once

#include <vector>

#include "image.h"

namespace korvel::testing {

template <typename T>
std::vector<std::remove_const_t<T>> samples_of(const ImageOf<T> &image) {
  std::vector<std::remove_const_t<T>> samples;
  samples.reserve(image.rows * image.columns * image.channels);
  for (std::size_t y = 0; y < image.rows; ++y)
    for (std::size_t x = 0; x < image.columns; ++x)
      for (std::size_t c = 0; c < image.channels; ++c) samples.push_back(image.at(y, x, c));
  return samples;
}

}  // namespace korvel::testing
