#include "builtin_cubes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <tbb/task_arena.h>

#include "density.h"
#include "pixel_maps.h"

namespace korvel {

namespace {

// Working values are printing densities of the negative, not light: a decade
// of density above the film base is about 890 units, and the base itself (the
// scanner's base counts through the roll's polynomial, about 930 to 1060)
// sits near 980. A cube that read them as linear light from 0 would start its
// blacks at a quarter of the scale and squeeze a whole scene into the top
// fifth of the output. So the cube renders them the way a print does: the
// film base is black, tones rise as a straight line in log light through
// 18 % grey at an aim value, and a soft shoulder takes the highlights to white.
constexpr double kFilmBaseWorking = 980.0;
constexpr double kAimGrey = 0.18;
// Linear light at the film base: the floor of a toe that keeps the grey axis
// rising below the base, where a negative has no tones but noise does.
constexpr double kBaseLight = 0.004;
// Above this linear light the shoulder rolls off towards white.
constexpr double kShoulder = 0.7;

// Working units per decade of scene light: a gamma 0.6 negative gives about
// 530. The channels of one colour keep the ratios they differ by at this
// slope, whatever the print curve does to the tones.
constexpr double kSceneDecade = 540.0;
// Rec. 709 luminance weights of linear sRGB.
constexpr std::array<double, 3> kLuminance{0.2126, 0.7152, 0.0722};

// The rendering of one family: working units per decade of output light
// along the grey axis.
struct CubeLook {
  double per_decade;
};

double aim_light(const CubeLook &look, double w) {
  return kAimGrey * std::pow(10.0, (w - kGreyAimWorking) / look.per_decade);
}

// Linear output light of a working value.
double print_light(const CubeLook &look, double w) {
  if (w <= kFilmBaseWorking) return kBaseLight * w / kFilmBaseWorking;
  const double light = kBaseLight + aim_light(look, w) - aim_light(look, kFilmBaseWorking);
  if (light <= kShoulder) return light;
  return kShoulder + (1.0 - kShoulder) * (1.0 - std::exp(-(light - kShoulder) / (1.0 - kShoulder)));
}

std::uint8_t srgb_byte(double linear) {
  double v = std::clamp(linear, 0.0, 1.0);
  v = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
  return static_cast<std::uint8_t>(std::floor(v * 255.0 + 0.5));
}

// Linear output light of a node. Only the grey axis goes through the print
// curve: a node prints as the grey of its luminance, and its channels keep
// the ratios to that grey that the scene's light had. Printed channel by
// channel, a colour's log ratios would be multiplied by the curve's slope
// where the colour sits on it (the print is steeper than the scene, and
// steepest in its toe): every colour would come out stronger than the
// scene's, and most of all in the shadows.
std::array<double, 3> node_light(const CubeLook &look, const std::array<double, 3> &w) {
  const double mean = (w[0] + w[1] + w[2]) / 3.0;
  std::array<double, 3> ratio{};
  double luminance = 0.0;
  for (std::size_t c = 0; c < 3; ++c) {
    ratio[c] = std::pow(10.0, (w[c] - mean) / kSceneDecade);
    luminance += kLuminance[c] * ratio[c];
  }
  const double grey = mean + kSceneDecade * std::log10(luminance);
  const double light = print_light(look, grey) / luminance;
  return {light * ratio[0], light * ratio[1], light * ratio[2]};
}

// The red planes are made side by side: the cube is made the first time a
// roll is cut, and its nodes' powers and logarithms would hold up the cut.
// The work is isolated, so that a thread waiting for it takes up no other
// task, which could ask for the cube again while it is being made.
std::string build_cube(const CubeLook &look) {
  const std::size_t n = kOutputCubePoints;
  std::string bytes(kOutputCubeBytes, '\0');
  const auto red_plane = [&](std::size_t r) {
    std::size_t at = r * n * n * 3;
    for (std::size_t g = 0; g < n; ++g)
      for (std::size_t b = 0; b < n; ++b) {
        const std::array<double, 3> w{r * kWorkingMax / double(n - 1), g * kWorkingMax / double(n - 1),
                                      b * kWorkingMax / double(n - 1)};
        for (double c : node_light(look, w)) bytes[at++] = static_cast<char>(srgb_byte(c));
      }
  };
  tbb::this_task_arena::isolate([&] { parallel_rows(n, red_plane); });
  return bytes;
}

}  // namespace

const std::string &quorix3_output_cube_bytes() {
  static const std::string bytes = build_cube({540.0});
  return bytes;
}

const std::string &quorix24_output_cube_bytes() {
  // Quorix 2.4: a flatter, softer print.
  static const std::string bytes = build_cube({620.0});
  return bytes;
}

}  // namespace korvel
