// Proposes the frame on a raw of a negative that shows the film around it:
// the box of rows and columns between the bright film base and the dark
// holder, the strip's skew angle, and the film base colour where the picture
// shows bare base. The search runs on a 1:8 sample of the image, in single
// precision; the box's edges are then placed to the pixel on the image.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "image.h"

namespace korvel {

// A box of image rows [top, bottom) and columns [left, right) with the
// angle, in degrees, by which its content is turned.
struct SkewedBox {
  std::uint64_t top = 0, bottom = 0, left = 0, right = 0;
  float angle = 0.0f;
};

struct FoundFrame {
  SkewedBox box;
  std::optional<std::array<float, 3>> base;  // film base per channel, in 16-bit counts
  // Bare film base on two opposite sides of the box: the raw shows the film
  // around the frame, not only the frame.
  bool surrounded = false;
};

// A box of the small image (end values exclusive) and the film base found
// on its bright edge lines.
struct SmallBox {
  std::size_t r0 = 0, r1 = 0, c0 = 0, c1 = 0;
  bool found = false;
  std::array<float, 3> base{};
  bool surrounded = false;  // bright lines before and after the box, across or down
  // The fiftieth taken off each side, in samples: the run between the edge
  // lines is rows r0 − row_inset … r1 + row_inset, columns likewise.
  std::size_t row_inset = 0, column_inset = 0;
  float ref = 1.0f;  // the brightest level the lines were judged against
};

inline constexpr float kRadiansPerDegree = 0.017453292f;

// (R + G + B) ÷ 3 of one pixel, from its first sample.
float pixel_luminance(const std::uint16_t *pixel, std::ptrdiff_t channel_stride);

// A plane of single-precision values, row-major.
struct FloatPlane {
  std::size_t rows = 0, columns = 0;
  std::vector<float> values;
  float at(std::size_t r, std::size_t c) const { return values[r * columns + c]; }
};

// Every `step`-th row and column of the image, from row 0 and column 0.
Image16 sampled(const Image16 &image, std::size_t step);

// Every 8th row and column of the image, from row 0 and column 0.
Image16 small_image(const Image16 &image);

// The step of the samples the skew is searched on: 8 (the small image) for a
// raw of 6000 pixels or more across, finer for a smaller one, so that its
// longer side keeps at least 750 samples. The search places an edge to
// about a sample over the edge's length: on the 1:8 sample of an 1800-pixel
// raw that is a fifth of a degree either way.
std::size_t skew_sample_step(std::uint64_t h, std::uint64_t w);

// (R + G + B) ÷ 3 of every pixel.
FloatPlane luminance(const Image16 &image);

// `small` is small_image(image): the search runs on it, the edges are then
// placed to the pixel on `image`.
FoundFrame find_frame(const Image16 &image);
FoundFrame find_frame(const Image16 &image, const Image16 &small);

// The angle in [lo, hi] (steps of `step`) at which the mask's edges run
// best along the rows and columns of its central 85 %.
float skew_search(const FloatPlane &mask, float lo, float hi, float step);

// The angle that the fine search found, as reported: 0 below 0.1 degrees,
// else rounded to a multiple of 0.05.
float round_skew_angle(float angle);

SmallBox find_box(const Image16 &small);

// Keeps the box inside the image and at least 16 pixels high and wide where
// the image is; the angle within ±45 degrees (0 for NaN).
SkewedBox clamp_frame_box(SkewedBox box, std::uint64_t h, std::uint64_t w);

}  // namespace korvel
