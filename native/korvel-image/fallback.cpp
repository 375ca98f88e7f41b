/*
 * Inverts a scanned frame into an sRGB positive through a density table, and turns a positive into
 * an 8-bit display picture or a grey image. Inversion and grey conversion need one pass over the
 * pixels. The stretch needs the whole image through the cube first, because its percentiles are
 * measured per channel on that result before a byte can be written. An empty input returns early,
 * ahead of the checks on channels and table length.
 */
#include "fallback.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "failure.h"
#include "pixel_maps.h"
#include "stats.h"

namespace korvel {
namespace {

constexpr float kCodeMax = 16383.0f;

// The encoding is evaluated in double precision and kept as a float, so that
// density 0 (e = 1) encodes to exactly 1 and reaches the full 65532.
float srgb_encode_precise(float e) {
  const double x = e;
  if (x <= 0.0031308) return static_cast<float>(12.92 * x);
  return static_cast<float>(1.055 * std::pow(std::min(x, 1.0), 0.41666666) - 0.055);
}

std::uint16_t inverted_sample(std::uint16_t count, float base, std::span<const float> table) {
  // A count equal to the base gives 16383, the last table entry, and half the base gives 8191.5,
  // which the cast below truncates to entry 8191. Counts above the base are held at the last
  // entry.
  float v = static_cast<float>(count) / base * kCodeMax;
  // Negative values (and the NaN of a zero count over a zero base) become 0.
  if (!(v > 0.0f)) v = 0.0f;
  const auto index = static_cast<std::size_t>(std::min(v, kCodeMax));
  const float e = table[index] / kCodeMax;
  // 16383 × 4: the full code scale in 16-bit steps.
  const float out = srgb_encode_precise(e) * 65532.0f;
  // Written as a negated test so that a NaN also returns 0; converting a NaN to an integer would
  // be undefined.
  if (!(out > 0.0f)) return 0;
  return static_cast<std::uint16_t>(std::min(out, 65535.0f));
}

// The preview's first pass: the high byte through the cube, quantised to
// 8-bit steps.
Array3<float> quantised_through_cube(ImageOf<const std::uint16_t> positive, const ColourCube &cube) {
  return map_pixels_new<float>(positive, 3, [&](PixelRef<const std::uint16_t> in, PixelRef<float> out) {
    // The division is between integers, so 0x1200 and 0x12FF both become 18 / 255.
    auto high_byte = [&](std::size_t c) { return static_cast<float>(in[c] / 256) / 255.0f; };
    const std::array<float, 3> looked = cube_lookup(cube, high_byte(0), high_byte(1), high_byte(2));
    for (std::size_t c = 0; c < 3; ++c) {
      // The added half makes the floor below round to the nearest level: 0.5 becomes 127.5, then
      // 128, and is stored as 128 / 255.
      const float v = std::clamp(looked[c] * 255.0f + 0.5f, 0.0f, 255.0f);
      out[c] = std::floor(v) / 255.0f;
    }
  });
}

struct Stretch {
  float lo;
  float range;
};

std::uint8_t stretched_byte(float v, const Stretch &s, float inverse_gamma, float knee) {
  const float t = std::max((v - s.lo) / s.range, 0.0f);
  float b = t > 0.0f ? std::pow(t, inverse_gamma) : 0.0f;
  // The shoulder leaves the knee with slope 1 and flattens towards 1. With a knee of 0.85, b = 1
  // becomes 0.85 + 0.15 × (1 − 1/e), about 0.945, which ends as byte 240.
  if (b > knee) b = knee + (1.0f - knee) * (1.0f - std::exp(-(b - knee) / (1.0f - knee)));
  const float byte = b * 255.0f;
  if (!(byte > 0.0f)) return 0;
  return static_cast<std::uint8_t>(std::min(byte, 255.0f));
}

}  // namespace

Image16 fallback_process(ImageOf<const std::uint16_t> scan, const std::array<float, 3> &film_base,
                         std::span<const float> density_table) {
  Image16 out = Image16::zeros(scan.rows, scan.columns, 3);
  if (scan.empty()) return out;
  KORVEL_CHECK(scan.channels >= 3 && density_table.size() >= kDensityTableLength);
  map_pixels(scan, out, [&](PixelRef<const std::uint16_t> in, PixelRef<std::uint16_t> o) {
    for (std::size_t c = 0; c < 3; ++c) o[c] = inverted_sample(in[c], film_base[c], density_table);
  });
  return out;
}

Image8 fallback_stretch(ImageOf<const std::uint16_t> positive, const ColourCube &cube, float gamma,
                        double low, double high, float knee) {
  Image8 out = Image8::zeros(positive.rows, positive.columns, 3);
  if (positive.empty()) return out;
  KORVEL_CHECK(positive.channels >= 3);
  const Array3<float> quantised = quantised_through_cube(positive, cube);

  // One channel after another on this thread.
  std::array<Stretch, 3> stretch{};
  std::vector<float> channel(positive.rows * positive.columns);
  for (std::size_t c = 0; c < 3; ++c) {
    for (std::size_t i = 0; i < channel.size(); ++i) channel[i] = quantised.samples[i * 3 + c];
    const float lo = percentile(std::span<float>(channel), low);
    const float hi = percentile(std::span<float>(channel), high);
    // A flat channel has equal percentiles; the minimum range keeps the later division away from
    // zero.
    stretch[c] = {lo, std::max(hi - lo, 0.001f)};
  }

  const float inverse_gamma = 1.0f / gamma;
  map_pixels(quantised.view(), out, [&](PixelRef<const float> in, PixelRef<std::uint8_t> o) {
    for (std::size_t c = 0; c < 3; ++c) o[c] = stretched_byte(in[c], stretch[c], inverse_gamma, knee);
  });
  return out;
}

Image8 fallback_preview(ImageOf<const std::uint16_t> positive, const ColourCube &cube) {
  return fallback_stretch(positive, cube, 1.5f, 0.5, 99.7, 0.85f);
}

Image16 to_grey_u16(ImageOf<const std::uint16_t> rgb) {
  Image16 out = Image16::zeros(rgb.rows, rgb.columns, 1);
  if (rgb.empty()) return out;
  KORVEL_CHECK(rgb.channels >= 3);
  map_pixels(rgb, out, [](PixelRef<const std::uint16_t> in, PixelRef<std::uint16_t> o) {
    const float grey = 0.2126f * static_cast<float>(in[0]) + 0.7152f * static_cast<float>(in[1]) +
                       0.0722f * static_cast<float>(in[2]) + 0.5f;
    // The half added above makes this truncating cast round to nearest. Full white comes to about
    // 65535.5, so the cap keeps it inside 16 bits.
    o[0] = static_cast<std::uint16_t>(std::min(grey, 65535.0f));
  });
  return out;
}

}  // namespace korvel
