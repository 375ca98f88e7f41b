/*
 * Works out the light at any point of a synthetic negative, and the true positions and colours to
 * check it against. An image point is turned back onto the straight strip and sorted into holder,
 * frame or bare base; a frame point takes its scene colour, which the film's density curve turns
 * into light. Frame corners and patch centres go the opposite way, from strip to image. No state
 * is kept between calls, so rows may be rendered in any order and repeat exactly.
 */
#include "film_strip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace korvel::synthetic {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The two directions undo each other, each matrix being the other's transpose. Rows count
// downwards, so a positive angle turns the strip clockwise on screen: at 90 degrees a point right
// of the centre lands below it.
struct Turn {
  double cos_a, sin_a, cx, cy;
  explicit Turn(const FilmStrip &strip)
      : cos_a(std::cos(strip.angle_degrees * kPi / 180.0)),
        sin_a(std::sin(strip.angle_degrees * kPi / 180.0)),
        cx(strip.width / 2.0),
        cy(strip.height / 2.0) {}
  // Image point → straight strip point.
  std::array<double, 2> straighten(double x, double y) const {
    double dx = x - cx, dy = y - cy;
    return {cx + cos_a * dx + sin_a * dy, cy - sin_a * dx + cos_a * dy};
  }
  // Straight strip point → image point.
  std::array<double, 2> turn(double e, double g) const {
    double de = e - cx, dg = g - cy;
    return {cx + cos_a * de - sin_a * dg, cy + sin_a * de + cos_a * dg};
  }
};


Rgb scene_at(const FilmStrip &strip, double e, double g) {
  return scene_in_frame(strip, (e - strip.frame_left) / (strip.frame_right - strip.frame_left),
                        (g - strip.frame_top) / (strip.frame_bottom - strip.frame_top));
}

}  // namespace

// Each step can be undone (both multipliers are odd), so different inputs never share a hash.
std::uint32_t noise_hash(std::uint32_t v) {
  v ^= v >> 16;
  v *= 0x7feb352dU;
  v ^= v >> 15;
  v *= 0x846ca68bU;
  v ^= v >> 16;
  return v;
}

Rgb scene_in_frame(const FilmStrip &strip, double fx, double fy) {
  for (const Patch &p : strip.patches) {
    // Where patches overlap, the earlier in the list wins; right and bottom edges are excluded, so
    // touching patches share no point.
    if (fx >= p.left && fx < p.right && fy >= p.top && fy < p.bottom) return p.scene;
  }
  if (strip.photograph) {
    const LinearPicture &p = *strip.photograph;
    // The clamp stops just short of 1, so a point on the right edge reads the last column, not one
    // past it.
    const auto px = static_cast<std::uint32_t>(std::clamp(fx, 0.0, 1.0 - 1e-9) * p.width);
    const auto py = static_cast<std::uint32_t>(std::clamp(fy, 0.0, 1.0 - 1e-9) * p.height);
    const float *s = &p.samples[(static_cast<std::size_t>(py) * p.width + px) * 3];
    return {s[0], s[1], s[2]};
  }
  Rgb scene = strip.background;
  for (int c = 0; c < 3; ++c) {
    // Equal steps across multiply by equal factors: from 0.1 to 0.4, halfway gives 0.1 × 4^0.5 =
    // 0.2. The ratio needs a background above zero in each channel.
    if (strip.background_right)
      scene[c] *= static_cast<float>(std::pow((*strip.background_right)[c] / strip.background[c], fx));
    if (strip.background_bottom)
      scene[c] *= static_cast<float>(std::pow((*strip.background_bottom)[c] / strip.background[c], fy));
  }
  return scene;
}

void append_patch_row(std::vector<Patch> &patches, std::vector<Patch> row, double first, double step, double width,
                      double top, double bottom) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    Patch &p = row[i];
    p.left = first + static_cast<double>(i) * step;
    p.right = p.left + width;
    p.top = top;
    p.bottom = bottom;
    patches.push_back(std::move(p));
  }
}

std::vector<Patch> standard_patches() {
  std::vector<Patch> patches;
  std::vector<Patch> greys;
  for (float level : {0.02f, 0.05f, 0.1f, 0.2f, 0.4f, 0.8f})
    greys.push_back({"grey_" + std::to_string(greys.size() + 1), 0, 0, 0, 0, {level, level, level}});
  append_patch_row(patches, std::move(greys), 0.06, 0.15, 0.12, 0.12, 0.38);
  append_patch_row(patches,
                   {{"red", 0, 0, 0, 0, {0.45f, 0.04f, 0.04f}},
                    {"green", 0, 0, 0, 0, {0.06f, 0.35f, 0.07f}},
                    {"blue", 0, 0, 0, 0, {0.05f, 0.07f, 0.40f}},
                    {"skin", 0, 0, 0, 0, {0.52f, 0.31f, 0.22f}}},
                   0.08, 0.23, 0.16, 0.56, 0.86);
  return patches;
}

FilmStrip standard_strip(std::uint32_t width, std::uint32_t height, double angle_degrees) {
  FilmStrip strip;
  strip.width = width;
  strip.height = height;
  strip.frame_left = 0.15 * width;
  strip.frame_right = 0.85 * width;
  strip.frame_top = 0.12 * height;
  strip.frame_bottom = 0.88 * height;
  strip.holder_width = 0.04 * width;
  strip.angle_degrees = angle_degrees;
  strip.patches = standard_patches();
  return strip;
}

FilmStrip picture_strip(std::uint32_t width, std::uint32_t height, const Rgb &base, const PixelLight &light) {
  FilmStrip strip = standard_strip(width, height);
  // scene_in_frame looks at patches before the photograph, so any left here would cover it.
  strip.patches.clear();
  strip.base = base;
  const auto fw = static_cast<std::uint32_t>(strip.frame_right - strip.frame_left);
  const auto fh = static_cast<std::uint32_t>(strip.frame_bottom - strip.frame_top);
  auto picture = std::make_shared<LinearPicture>();
  *picture = {fw, fh, std::vector<float>(static_cast<std::size_t>(fw) * fh * 3)};
  for (std::uint32_t y = 0; y < fh; ++y)
    for (std::uint32_t x = 0; x < fw; ++x) {
      const Rgb v = light(x, y, fw, fh);
      std::copy(v.begin(), v.end(), picture->samples.begin() + (static_cast<std::ptrdiff_t>(y) * fw + x) * 3);
    }
  strip.photograph = picture;
  return strip;
}

FilmStrip seen_by_camera(FilmStrip strip) {
  // Red now sees a layer density of 1.0 as 0.75; positive_from_light must get this changed strip
  // to divide that out again.
  strip.seen_density = kCameraSeenDensity;
  return strip;
}

// With the default strip, a scene of 0.18 is 36 times scene_black, so its density is 0.2 + 0.55 ×
// log10(36) = 1.06 and the red light 0.80 × 10^-1.06, about 0.07.
Rgb negative_light(const FilmStrip &strip, const Rgb &scene) {
  std::array<double, 3> layer{};
  for (int j = 0; j < 3; ++j) {
    double s = std::max(scene[j] * strip.exposure, strip.scene_black);
    layer[j] = strip.density_floor + strip.gamma[j] * std::log10(s / strip.scene_black);
  }
  Rgb light{};
  for (int c = 0; c < 3; ++c) {
    double density = layer[c];
    if (strip.crosstalk) {
      const Rgb &row = (*strip.crosstalk)[c];
      density = row[0] * layer[0] + row[1] * layer[1] + row[2] * layer[2];
    }
    light[c] = static_cast<float>(strip.base[c] * std::pow(10.0, -strip.seen_density[c] * density));
  }
  return light;
}

// Undoes negative_light's steps last to first: base and seen share, then crosstalk, then the film
// curve. Exposed scenes below scene_black all gave the same light, so they come back as
// scene_black ÷ exposure. The 1e-9 floor keeps the logarithm finite for zero light.
Rgb positive_from_light(const FilmStrip &strip, const Rgb &light) {
  std::array<double, 3> seen{};
  for (int c = 0; c < 3; ++c)
    seen[c] = std::log10(strip.base[c] / std::max(light[c], 1e-9f)) / strip.seen_density[c];
  const std::array<double, 3> layer = strip.crosstalk ? unmix(*strip.crosstalk, seen) : seen;
  Rgb scene{};
  for (int c = 0; c < 3; ++c)
    scene[c] = static_cast<float>(strip.scene_black *
                                  std::pow(10.0, (layer[c] - strip.density_floor) / strip.gamma[c]) / strip.exposure);
  return scene;
}

std::array<double, 3> unmix(const Crosstalk &m, const std::array<double, 3> &seen) {
  // Cramer's rule: the matrices are near the identity, far from singular.
  auto det = [](const std::array<std::array<double, 3>, 3> &a) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  std::array<std::array<double, 3>, 3> a{};
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) a[r][k] = m[r][k];
  const double whole = det(a);
  if (std::abs(whole) < 1e-9) throw std::invalid_argument("a crosstalk matrix without an inverse");
  std::array<double, 3> layer{};
  for (int k = 0; k < 3; ++k) {
    // Each layer starts from a fresh copy, since only its own column may hold the seen densities.
    auto column = a;
    for (int r = 0; r < 3; ++r) column[r][k] = seen[r];
    layer[k] = det(column) / whole;
  }
  return layer;
}

Rgb strip_light(const FilmStrip &strip, double x, double y) {
  auto [e, g] = Turn(strip).straighten(x, y);
  // Tested before the frame and by column alone, so the holder runs the full height and hides any
  // frame reaching under it.
  if (e < strip.holder_width || e >= strip.width - strip.holder_width) return {strip.holder, strip.holder, strip.holder};
  if (e >= strip.frame_left && e < strip.frame_right && g >= strip.frame_top && g < strip.frame_bottom)
    return negative_light(strip, scene_at(strip, e, g));
  return strip.base;
}

void render_row(const FilmStrip &strip, std::uint32_t row, float *out) {
  for (std::uint32_t x = 0; x < strip.width; ++x) {
    Rgb light = strip_light(strip, x + 0.5, row + 0.5);
    for (int c = 0; c < 3; ++c) {
      float v = light[c];
      if (strip.noise > 0) {
        // x × 3 + c numbers each sample of a row, and the row and seed are mixed in by turns, so
        // the noise depends on position and seed alone. Scaled to -1..1 below, it shifts a value
        // by at most strip.noise.
        std::uint32_t h = noise_hash(strip.seed * 0x9E3779B9U ^ noise_hash(row * 0x85EBCA6BU ^ noise_hash(x * 3 + c)));
        v += strip.noise * (static_cast<float>(h) / 4294967295.0f - 0.5f) * 2.0f;
      }
      out[3 * x + c] = std::clamp(v, 0.0f, 1.0f);
    }
  }
}

std::array<std::array<double, 2>, 4> frame_corners(const FilmStrip &strip) {
  Turn turn(strip);
  return {turn.turn(strip.frame_left, strip.frame_top), turn.turn(strip.frame_right, strip.frame_top),
          turn.turn(strip.frame_right, strip.frame_bottom), turn.turn(strip.frame_left, strip.frame_bottom)};
}

std::array<double, 2> patch_centre(const FilmStrip &strip, const Patch &patch) {
  double fw = strip.frame_right - strip.frame_left, fh = strip.frame_bottom - strip.frame_top;
  // For grey_1 at width 1000 this is 150 + 700 × (0.06 + 0.18) ÷ 2 = 234, before the turn.
  double e = strip.frame_left + fw * (patch.left + patch.right) / 2.0;
  double g = strip.frame_top + fh * (patch.top + patch.bottom) / 2.0;
  return Turn(strip).turn(e, g);
}

}  // namespace korvel::synthetic
