// The image as the frame search reads it upright: a grid of full-resolution
// positions on which the search's sample (i, j) lies at (8i, 8j). For an
// unturned frame it is the image itself; for a turned one it is the image
// turned back by the angle about its centre, read at the nearest pixel, so
// that every 8th position gives the straightened small image.
#pragma once

#include <cstdint>

#include "image.h"

namespace korvel {

class UprightView {
 public:
  UprightView(const Image16 &image, float angle);

  // The grid's size: the image's for an unturned view, else 8 × floor(h/8)
  // rows by 8 × floor(w/8) columns.
  std::uint64_t rows() const { return rows_; }
  std::uint64_t columns() const { return columns_; }

  // The image pixel at grid row p and column q (its first sample), or null
  // where the turned grid falls outside the image.
  const std::uint16_t *pixel(std::uint64_t p, std::uint64_t q) const;

  // (R + G + B) ÷ 3 of that pixel; 0 outside the image.
  float luminance(std::uint64_t p, std::uint64_t q) const;

  // Where a point of the grid, given as its offset from the grid's centre
  // in pixels, lies in the image (column x, row y).
  struct Point {
    float x, y;
  };
  Point image_point(float across, float down) const;

 private:
  const Image16 &image_;
  bool turned_;
  std::uint64_t rows_, columns_;
  float sn_, cs_;
};

}  // namespace korvel
