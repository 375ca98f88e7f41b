#include "scene_roll.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace korvel::synthetic {
namespace fs = std::filesystem;

namespace {

nlohmann::json rgb_json(const Rgb &v) { return nlohmann::json::array({v[0], v[1], v[2]}); }

}  // namespace

std::vector<Patch> scene_patches() {
  std::vector<Patch> patches;
  const struct {
    const char *name;
    float value;
  } greys[3] = {{"grey_03", 0.03f}, {"grey_18", 0.18f}, {"grey_60", 0.60f}};
  for (int i = 0; i < 3; ++i) {
    const double left = 0.08 + i * 0.32;
    patches.push_back({greys[i].name, left, 0.12, left + 0.20, 0.42, {greys[i].value, greys[i].value, greys[i].value}});
  }
  const Patch colours[5] = {
      {"red", 0, 0, 0, 0, {0.45f, 0.05f, 0.05f}},    {"green", 0, 0, 0, 0, {0.07f, 0.35f, 0.08f}},
      {"blue", 0, 0, 0, 0, {0.05f, 0.08f, 0.40f}},   {"skin", 0, 0, 0, 0, {0.50f, 0.32f, 0.24f}},
      {"yellow", 0, 0, 0, 0, {0.60f, 0.50f, 0.06f}},
  };
  for (int i = 0; i < 5; ++i) {
    Patch p = colours[i];
    p.left = 0.05 + i * 0.19;
    p.right = p.left + 0.14;
    p.top = 0.56;
    p.bottom = 0.86;
    patches.push_back(p);
  }
  return patches;
}

FilmStrip scene_strip(std::uint32_t width, std::uint32_t height, RawKind kind, double angle_degrees) {
  FilmStrip strip = standard_strip(width, height, angle_degrees);
  for (int c = 0; c < 3; ++c) strip.base[c] = kBacklight * std::pow(10.0f, -kMaskDensity[c]);
  // Each layer has its own contrast, as real stocks do; a balanced inversion
  // evens them out.
  strip.gamma = {0.62f, 0.60f, 0.58f};
  if (kind == RawKind::camera) strip.seen_density = kCameraSeenDensity;
  strip.density_floor = 0.15f;
  strip.scene_black = 0.01f;
  strip.background = {0.04f, 0.04f, 0.04f};
  strip.background_right = Rgb{0.40f, 0.40f, 0.40f};
  strip.patches = scene_patches();
  strip.noise = 0.0015f;
  return strip;
}

std::string scene_truth_json(const std::vector<fs::path> &raws, const std::vector<FilmStrip> &strips) {
  if (raws.size() != strips.size()) throw std::invalid_argument("one strip per raw is needed");
  nlohmann::json frames = nlohmann::json::array();
  for (std::size_t i = 0; i < raws.size(); ++i) {
    const FilmStrip &s = strips[i];
    nlohmann::json patches = nlohmann::json::array();
    for (const Patch &p : s.patches)
      patches.push_back({{"name", p.name}, {"box", {p.left, p.top, p.right, p.bottom}}, {"scene", rgb_json(p.scene)}});
    nlohmann::json frame = {
        {"file", raws[i].filename().string()},
        {"size", {s.width, s.height}},
        {"frame", {s.frame_left, s.frame_top, s.frame_right, s.frame_bottom}},
        {"angle", s.angle_degrees},
        {"film", {{"base_light", rgb_json(s.base)},
                  {"gamma", rgb_json(s.gamma)},
                  {"seen_density", rgb_json(s.seen_density)},
                  {"density_floor", s.density_floor},
                  {"scene_black", s.scene_black}}},
        {"background", {rgb_json(s.background), rgb_json(s.background_right.value_or(s.background))}},
        {"patches", patches},
    };
    frames.push_back(frame);
  }
  nlohmann::json truth = {{"mask_density", rgb_json(kMaskDensity)}, {"backlight", kBacklight}, {"frames", frames}};
  return truth.dump(2) + "\n";
}

std::vector<fs::path> write_scene_roll(const fs::path &folder, std::size_t count, std::uint32_t width,
                                       std::uint32_t height, RawKind kind, const std::vector<double> &angles,
                                       const DngOptions &options) {
  std::vector<FilmStrip> strips;
  for (std::size_t i = 0; i < count; ++i) {
    FilmStrip strip = scene_strip(width, height, kind, angles.empty() ? 0.0 : angles[i % angles.size()]);
    strip.seed = static_cast<std::uint32_t>(i + 1);
    strips.push_back(strip);
  }
  std::vector<fs::path> raws = write_strips(folder, strips, kind, options);
  const std::string truth = scene_truth_json(raws, strips);
  write_file(folder / "truth.json", {reinterpret_cast<const std::uint8_t *>(truth.data()), truth.size()});
  return raws;
}

}  // namespace korvel::synthetic
