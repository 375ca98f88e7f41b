/*
 * Converts, rotates and tone-adjusts whole images, with most of the pixel loops spread over
 * threads. The black-point functions share one path: a histogram gives a level, the level is
 * decoded to linear light and capped, and a 65536-entry table built from it replaces the samples.
 * A single plane uses its own level, while a colour picture uses the lowest level among its
 * channels and one table for all of them. The decoded value of each possible sample is computed on
 * first use and kept for later calls.
 */
#include "frame_ops.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "failure.h"
#include "pixel_maps.h"

namespace korvel {
namespace {

struct Axis {
  std::size_t extent;
  std::ptrdiff_t stride;
};

// True when the image's samples fill one block of memory without gaps in some
// order of its axes (strides positive), so it can be walked as a flat run.
bool fills_one_block(const Image16 &image) {
  std::array<Axis, 3> axes{Axis{image.rows, image.row_stride}, Axis{image.columns, image.column_stride},
                           Axis{image.channels, image.channel_stride}};
  // With the smallest stride first, each axis must step by exactly the number of samples covered
  // by the axes before it. An interleaved image of 4 rows, 5 columns and 3 channels has strides 1,
  // 3 and 15 and passes; padding its rows to a stride of 16 fails.
  std::sort(axes.begin(), axes.end(), [](const Axis &a, const Axis &b) { return a.stride < b.stride; });
  std::ptrdiff_t expected = 1;
  for (const Axis &axis : axes) {
    if (axis.extent <= 1) continue;  // its stride is never used
    if (axis.stride != expected) return false;
    expected *= static_cast<std::ptrdiff_t>(axis.extent);
  }
  return true;
}

float srgb_decode(float x) {
  if (x <= 0.04045f) return x / 12.92f;
  return std::pow((x + 0.055f) / 1.055f, 2.4f);
}

float srgb_encode(float y) {
  if (y <= 0.0031308f) return 12.92f * y;
  return 1.055f * std::pow(y, 1.0f / 2.4f) - 0.055f;
}

// The darkest value whose running count passes 0.1 % of the samples.
std::uint16_t black_level(ArrayView2<const std::uint16_t> plane) {
  std::vector<std::uint64_t> histogram(kLut16Length, 0);
  for (std::size_t y = 0; y < plane.rows; ++y)
    for (std::size_t x = 0; x < plane.columns; ++x) ++histogram[plane.at(y, x)];
  const double samples = static_cast<double>(plane.rows * plane.columns);
  // For 5500 samples the threshold is 5, so the level is the value at which the sixth-darkest
  // sample is reached. Below 1000 samples it is 0, and the level is simply the darkest sample.
  const auto threshold = static_cast<std::uint64_t>(std::floor(0.001 * samples));
  std::uint64_t running = 0;
  for (std::size_t v = 0; v < kLut16Length; ++v) {
    running += histogram[v];
    if (running > threshold) return static_cast<std::uint16_t>(v);
  }
  return 0;
}

// The linear light of every 16-bit sample, made once.
const std::vector<float> &decoded_samples() {
  // A local static is initialised once even when several threads arrive together, and it is only
  // read afterwards.
  static const std::vector<float> table = [] {
    std::vector<float> t(kLut16Length);
    for (std::size_t v = 0; v < kLut16Length; ++v) t[v] = srgb_decode(static_cast<float>(v) / 65535.0f);
    return t;
  }();
  return table;
}

std::vector<std::uint16_t> black_point_table(float t) {
  const std::vector<float> &decoded = decoded_samples();
  std::vector<std::uint16_t> table(kLut16Length);
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, kLut16Length, 4096), [&](const tbb::blocked_range<std::size_t> &r) {
    for (std::size_t v = r.begin(); v != r.end(); ++v) {
      // Moves t to 0 and leaves 1 at 1: with t = 0.1, a decoded 0.55 becomes 0.45 / 0.9 = 0.5. The
      // callers cap t at 0.12, so the divisor stays at 0.88 or more.
      const float y = std::clamp((decoded[v] - t) / (1.0f - t), 0.0f, 1.0f);
      const float e = std::round(srgb_encode(y) * 65535.0f);  // halves away from zero
      table[v] = static_cast<std::uint16_t>(std::clamp(e, 0.0f, 65535.0f));
    }
  });
  return table;
}

}  // namespace

Image8 to_8bit(const Image16 &image) {
  if (fills_one_block(image)) {
    // One pass over memory; the result keeps the input's axis order.
    Image8 out = Image8::zeros(image.rows, image.columns, image.channels);
    // The copied strides are valid for the new allocation because the test above showed that they
    // address exactly rows × columns × channels samples without gaps. The flat loop can then pair
    // samples by memory position alone, and a planar input stays planar.
    out.row_stride = image.row_stride;
    out.column_stride = image.column_stride;
    out.channel_stride = image.channel_stride;
    const std::size_t count = image.rows * image.columns * image.channels;
    const std::uint16_t *in = image.data;
    std::uint8_t *o = out.data;
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, 1 << 16), [&](const tbb::blocked_range<std::size_t> &r) {
      for (std::size_t i = r.begin(); i != r.end(); ++i) o[i] = static_cast<std::uint8_t>(in[i] >> 8);
    });
    return out;
  }
  Image8 out = Image8::zeros(image.rows, image.columns, image.channels);
  map_pixels(const_view_of(image), out, [&](PixelRef<const std::uint16_t> in, PixelRef<std::uint8_t> o) {
    for (std::size_t c = 0; c < image.channels; ++c) o[c] = static_cast<std::uint8_t>(in[c] >> 8);
  });
  return out;
}

void auto_black_point(ArrayView2<std::uint16_t> plane) {
  if (plane.empty()) return;
  const float x = static_cast<float>(black_level(plane)) / 65535.0f;
  // The cap limits how far a frame without dark areas is pulled down. A level that decodes to 0.3
  // is shifted by 0.12 only and lands at 0.18 / 0.88, about 0.2, rather than at 0.
  const float t = std::min(srgb_decode(x), 0.12f);
  if (t <= 0.0f) return;
  apply_lut16(plane, black_point_table(t));
}

std::uint16_t picture_black_level(ImageOf<const std::uint16_t> image) {
  if (image.rows == 0 || image.columns == 0 || image.channels == 0) return 0;
  // Starts at the highest value so that the first channel always replaces or equals it; the guard
  // above ensures that there is at least one channel.
  std::uint16_t level = 65535;
  for (std::size_t c = 0; c < image.channels; ++c) level = std::min(level, black_level(plane_of(image, c)));
  return level;
}

void lift_black_level(ImageOf<std::uint16_t> image, std::uint16_t level) {
  const float t = std::min(srgb_decode(static_cast<float>(level) / 65535.0f), 0.12f);
  if (t <= 0.0f) return;
  const std::vector<std::uint16_t> table = black_point_table(t);
  // Every channel takes the same table: a compact image's samples are then
  // one plane, read once instead of once per channel.
  if (image.is_compact()) {
    // Each row is treated as columns × channels samples of a single plane, which works only
    // because the table does not depend on the channel.
    apply_lut16(ArrayView2<std::uint16_t>::row_major(image.data, image.rows, image.columns * image.channels), table);
    return;
  }
  for (std::size_t c = 0; c < image.channels; ++c) apply_lut16(plane_of(image, c), table);
}

void shared_black_point(ImageOf<std::uint16_t> image) { lift_black_level(image, picture_black_level(image)); }

void apply_lut16(ArrayView2<std::uint16_t> plane, std::span<const std::uint16_t> table) {
  // A 16-bit sample cannot exceed 65535, so this one check covers every lookup in the loop.
  KORVEL_CHECK(table.size() >= kLut16Length);
  map_samples(plane, [&](std::uint16_t &s) { s = table[s]; });
}

Image8 rotate_quarter_ccw(const Image8 &image) {
  KORVEL_CHECK(image.empty() || image.channels == 3);
  Image8 out = Image8::zeros(image.columns, image.rows, 3);
  if (image.empty()) return out;
  parallel_rows(out.rows, [&](std::size_t i) {
    // Output row i is a source column counted from the right: with 4 columns, row 0 reads column 3
    // and row 3 reads column 0. Each task writes its own output row, so the rows can run in
    // parallel.
    const std::size_t source_column = image.columns - 1 - i;
    for (std::size_t j = 0; j < out.columns; ++j)
      for (std::size_t k = 0; k < 3; ++k) out.at(i, j, k) = image.at(j, source_column, k);
  });
  return out;
}

void clamp_12bit(std::span<std::int16_t> buffer) {
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, buffer.size(), 1 << 14),
                    [&](const tbb::blocked_range<std::size_t> &r) {
                      for (std::size_t i = r.begin(); i != r.end(); ++i)
                        buffer[i] = std::clamp<std::int16_t>(buffer[i], 0, 4095);
                    });
}

}  // namespace korvel
