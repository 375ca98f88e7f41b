#include "builtin_cubes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvel {

namespace {

// The rendering of one family: a tone curve from the working fraction (0..1)
// to linear light, and a saturation about Rec. 709 luma.
struct CubeLook {
  double (*tone)(double);
  double saturation;
};

// Quorix 3: an exponential shoulder that keeps the mid-tones open.
double quorix3_tone(double t) { return (1.0 - std::exp(-3.0 * t)) / (1.0 - std::exp(-3.0)); }

// Quorix 2.4: half linear, half smoothstep, a flatter and softer look.
double quorix24_tone(double t) { return 0.5 * t + 0.5 * t * t * (3.0 - 2.0 * t); }

std::uint8_t srgb_byte(double linear) {
  double v = std::clamp(linear, 0.0, 1.0);
  v = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
  return static_cast<std::uint8_t>(std::floor(v * 255.0 + 0.5));
}

std::string build_cube(const CubeLook &look) {
  const std::size_t n = kOutputCubePoints;
  std::string bytes(kOutputCubeBytes, '\0');
  std::size_t at = 0;
  for (std::size_t r = 0; r < n; ++r)
    for (std::size_t g = 0; g < n; ++g)
      for (std::size_t b = 0; b < n; ++b) {
        const std::array<double, 3> lin{look.tone(r / double(n - 1)), look.tone(g / double(n - 1)),
                                        look.tone(b / double(n - 1))};
        const double luma = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2];
        for (double c : lin) bytes[at++] = static_cast<char>(srgb_byte(luma + look.saturation * (c - luma)));
      }
  return bytes;
}

}  // namespace

const std::string &quorix3_output_cube_bytes() {
  static const std::string bytes = build_cube({quorix3_tone, 1.08});
  return bytes;
}

const std::string &quorix24_output_cube_bytes() {
  static const std::string bytes = build_cube({quorix24_tone, 1.0});
  return bytes;
}

}  // namespace korvel
