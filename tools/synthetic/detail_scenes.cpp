#include "detail_scenes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <stdexcept>

#include "photo_scenes.h"

namespace korvel::synthetic {
namespace {

constexpr const char *kChart = "detail_chart", *kTexture = "detail_texture", *kColour = "detail_colour",
                     *kSmooth = "detail_smooth";
// The chart's black and white, a print's ink and paper.
constexpr float kBlack = 0.03f, kWhite = 0.80f;
// Every part of a scene keeps above the patches' chart (the frame's bottom
// tenth) and a twentieth of the frame off its sides.
constexpr double kBottom = 0.86;

// A value 0..1 fixed for each lattice point.
double lattice(std::int64_t x, std::int64_t y, std::uint32_t seed) {
  return noise_hash(static_cast<std::uint32_t>(x) * 0x9E3779B1U ^ noise_hash(static_cast<std::uint32_t>(y) + seed)) /
         4294967295.0;
}

// Value noise of the given cell size, smoothly interpolated.
double value_noise(double x, double y, double cell, std::uint32_t seed) {
  const double u = x / cell, v = y / cell;
  const auto i = static_cast<std::int64_t>(std::floor(u)), j = static_cast<std::int64_t>(std::floor(v));
  const double fu = u - i, fv = v - j;
  const double su = fu * fu * (3 - 2 * fu), sv = fv * fv * (3 - 2 * fv);
  const double top = lattice(i, j, seed) * (1 - su) + lattice(i + 1, j, seed) * su;
  const double bottom = lattice(i, j + 1, seed) * (1 - su) + lattice(i + 1, j + 1, seed) * su;
  return top * (1 - sv) + bottom * sv;
}

// Stones of 3 to 8 pixels with dark gaps between them: the nearest of
// jittered points, each stone its own grey, darkening toward its rim.
double gravel(double x, double y) {
  constexpr double cell = 6.0;
  const auto ci = static_cast<std::int64_t>(std::floor(x / cell)), cj = static_cast<std::int64_t>(std::floor(y / cell));
  double nearest = 1e9, second = 1e9, tone = 0;
  for (std::int64_t j = cj - 1; j <= cj + 1; ++j)
    for (std::int64_t i = ci - 1; i <= ci + 1; ++i) {
      const double px = (i + lattice(i, j, 11)) * cell, py = (j + lattice(i, j, 12)) * cell;
      const double d = std::hypot(x - px, y - py);
      if (d < nearest) {
        second = nearest;
        nearest = d;
        tone = lattice(i, j, 13);
      } else if (d < second) {
        second = d;
      }
    }
  const double gap = std::clamp((second - nearest) / 1.5, 0.0, 1.0);  // 0 on a gap between two stones
  return (0.03 + (0.10 + 0.35 * tone) * gap) * (0.85 + 0.3 * value_noise(x, y, 2.0, 14));
}

// Bark: vertical ridges a few pixels apart, furrows dark, grain along them.
double bark(double x, double y) {
  const double wander = 6 * value_noise(0, y, 40.0, 21);
  const double ridge = 0.5 + 0.5 * std::sin((x + wander) * 2 * std::numbers::pi / 5.0);
  const double grain = value_noise(x * 4, y / 3, 4.0, 22);
  return 0.02 + 0.30 * std::pow(ridge, 2.0) * (0.6 + 0.8 * grain);
}

// Fabric: a weave of threads four pixels apart, over and under in turn.
double fabric(double x, double y) {
  const double ix = std::fmod(x, 8.0), iy = std::fmod(y, 8.0);
  const bool warp_on_top = (ix < 4) == (iy < 4);
  const double across = 0.5 - 0.5 * std::cos(ix * 2 * std::numbers::pi / 4);
  const double down = 0.5 - 0.5 * std::cos(iy * 2 * std::numbers::pi / 4);
  const double thread = warp_on_top ? across : down;
  return (0.05 + 0.40 * thread) * (0.9 + 0.2 * value_noise(x, y, 3.0, 31));
}

// The three textures side by side across the texture box, in a grey (0)
// or on each one's coloured ground (1).
Rgb texture_at(double x, double y, double fx, bool coloured) {
  const DetailLayout layout = detail_layout();
  const double t = (fx - layout.texture[0]) / (layout.texture[2] - layout.texture[0]);
  const int which = std::clamp(static_cast<int>(t * 3), 0, 2);
  const double v = which == 0 ? gravel(x, y) : which == 1 ? bark(x, y) : fabric(x, y);
  static constexpr Rgb grounds[3] = {{0.70f, 0.85f, 1.25f}, {1.30f, 0.85f, 0.55f}, {0.60f, 1.20f, 0.55f}};
  Rgb out{};
  for (int c = 0; c < 3; ++c) out[c] = static_cast<float>(v * (coloured ? grounds[which][c] : 1.0));
  return out;
}

bool inside(const FrameBox &box, double fx, double fy) {
  return fx >= box[0] && fx < box[2] && fy >= box[1] && fy < box[3];
}

// The chart's reflectance at a point (pixels of a frame w × h).
double chart_at(double x, double y, double w, double h) {
  const DetailLayout layout = detail_layout();
  const double fx = x / w, fy = y / h;
  if (inside(layout.star, fx, fy)) {
    const double cx = (layout.star[0] + layout.star[2]) / 2 * w, cy = (layout.star[1] + layout.star[3]) / 2 * h;
    const double r = std::hypot(x - cx, y - cy), reach = std::min((layout.star[2] - layout.star[0]) * w,
                                                                  (layout.star[3] - layout.star[1]) * h) / 2;
    if (r > reach) return 0.18;
    const double angle = std::atan2(y - cy, x - cx) + std::numbers::pi;
    return static_cast<int>(angle / (2 * std::numbers::pi) * 36) % 2 == 0 ? kBlack : kWhite;
  }
  if (inside(layout.slanted_edge, fx, fy)) {
    const double cx = (layout.slanted_edge[0] + layout.slanted_edge[2]) / 2 * w;
    const double cy = (layout.slanted_edge[1] + layout.slanted_edge[3]) / 2 * h;
    const double a = layout.edge_degrees * std::numbers::pi / 180;
    // Signed distance across the edge, positive on its light side.
    const double across = (x - cx) * std::cos(a) - (y - cy) * std::sin(a);
    return across < 0 ? 0.05 : 0.70;
  }
  if (inside(layout.lines, fx, fy)) {
    // Four groups across of dark lines 1, 2, 3 and 4 pixels wide, as far
    // apart as wide; the upper half runs down, the lower half across.
    const double gx = (fx - layout.lines[0]) / (layout.lines[2] - layout.lines[0]);
    const double gy = (fy - layout.lines[1]) / (layout.lines[3] - layout.lines[1]);
    const int width = 1 + std::clamp(static_cast<int>(gx * 4), 0, 3);
    const double along = gy < 0.5 ? x : y;
    return static_cast<std::int64_t>(std::floor(along / width)) % 2 == 0 ? kBlack : kWhite;
  }
  if (inside(layout.dots, fx, fy)) {
    // Square dots of 1 to 4 pixels, dark on white on the left half and
    // white on dark on the right, in a grid of twice their size.
    const double gx = (fx - layout.dots[0]) / (layout.dots[2] - layout.dots[0]);
    const int size = 1 + std::clamp(static_cast<int>(gx * 8), 0, 7) % 4;
    const bool dark_dots = gx < 0.5;
    const bool dot = static_cast<std::int64_t>(std::floor(x / size)) % 3 == 0 &&
                     static_cast<std::int64_t>(std::floor(y / size)) % 3 == 0;
    return dot == dark_dots ? kBlack : kWhite;
  }
  return 0.18;
}

Rgb detail_at(const std::string &name, double x, double y, double w, double h) {
  const DetailLayout layout = detail_layout();
  const double fx = x / w, fy = y / h;
  if (name == kChart) {
    const auto v = static_cast<float>(chart_at(x, y, w, h));
    return {v, v, v};
  }
  if (name == kTexture || name == kColour) {
    if (!inside(layout.texture, fx, fy)) return {0.18f, 0.18f, 0.18f};
    return texture_at(x, y, fx, name == kColour);
  }
  // A white background lit a little unevenly: 0.80 at its middle falling
  // to 0.68 at its corners.
  const double dx = fx - 0.5, dy = fy - 0.45;
  const auto v = static_cast<float>(0.80 - 0.35 * (dx * dx + dy * dy));
  return {v, v, v};
}

}  // namespace

DetailLayout detail_layout() {
  return {{0.05, 0.06, 0.45, 0.66},  {0.52, 0.06, 0.72, 0.40}, {0.52, 0.44, 0.95, kBottom - 0.02},
          {0.75, 0.06, 0.95, 0.40},  8.0,
          {0.05, 0.06, 0.95, kBottom - 0.02}, {0.10, 0.10, 0.90, kBottom - 0.04}};
}

bool is_detail_scene(const std::string &name) {
  return name == kChart || name == kTexture || name == kColour || name == kSmooth;
}

std::shared_ptr<const LinearPicture> detail_picture(const std::string &name, std::uint32_t width,
                                                    std::uint32_t height) {
  if (!is_detail_scene(name)) throw std::invalid_argument("no detail scene named " + name);
  static std::mutex guard;
  static std::map<std::string, std::shared_ptr<const LinearPicture>> made;
  const std::string key = name + "@" + std::to_string(width) + "x" + std::to_string(height);
  std::lock_guard<std::mutex> lock(guard);
  if (auto f = made.find(key); f != made.end()) return f->second;
  auto picture = std::make_shared<LinearPicture>();
  picture->width = width;
  picture->height = height;
  picture->samples.resize(static_cast<std::size_t>(width) * height * 3);
  // Each pixel the mean of 4 × 4 points over it, so that an edge between
  // pixels is the share of each side a pixel covers, as a lens would leave it.
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      Rgb sum{};
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
          const Rgb v = detail_at(name, x + (i + 0.5) / 4, y + (j + 0.5) / 4, width, height);
          for (int c = 0; c < 3; ++c) sum[c] += v[c] / 16;
        }
      std::copy(sum.begin(), sum.end(), &picture->samples[(static_cast<std::size_t>(y) * width + x) * 3]);
    }
  made[key] = picture;
  return picture;
}

std::vector<Scene> detail_scenes() {
  std::vector<Scene> out;
  for (const char *name : {kChart, kTexture, kColour, kSmooth}) {
    Scene s{name, name == std::string(kColour) ? SceneGroup::subject : SceneGroup::neutral,
            {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    s.photograph = name;
    out.push_back(s);
  }
  return out;
}

std::vector<SetRoll> detail_rolls() {
  SetRoll roll{"detail_a", film_stocks()[0], RawKind::camera, {}};
  for (int stops = -1; stops <= 2; ++stops)
    for (const Scene &s : detail_scenes()) roll.frames.push_back({s, stops, 0.0, false});
  return {roll};
}

}  // namespace korvel::synthetic
