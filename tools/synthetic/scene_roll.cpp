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
  append_patch_row(patches,
                   {{"grey_03", 0, 0, 0, 0, {0.03f, 0.03f, 0.03f}},
                    {"grey_18", 0, 0, 0, 0, {0.18f, 0.18f, 0.18f}},
                    {"grey_60", 0, 0, 0, 0, {0.60f, 0.60f, 0.60f}}},
                   0.08, 0.32, 0.20, 0.12, 0.42);
  append_patch_row(patches,
                   {{"red", 0, 0, 0, 0, {0.45f, 0.05f, 0.05f}},
                    {"green", 0, 0, 0, 0, {0.07f, 0.35f, 0.08f}},
                    {"blue", 0, 0, 0, 0, {0.05f, 0.08f, 0.40f}},
                    {"skin", 0, 0, 0, 0, {0.50f, 0.32f, 0.24f}},
                    {"yellow", 0, 0, 0, 0, {0.60f, 0.50f, 0.06f}}},
                   0.05, 0.19, 0.14, 0.56, 0.86);
  return patches;
}

FilmStrip scene_strip(std::uint32_t width, std::uint32_t height, RawKind kind, double angle_degrees) {
  FilmStrip strip = standard_strip(width, height, angle_degrees);
  for (int c = 0; c < 3; ++c) strip.base[c] = kBacklight * std::pow(10.0f, -kMaskDensity[c]);
  // Each layer has its own contrast, as real stocks do; a balanced inversion
  // evens them out.
  strip.gamma = {0.62f, 0.60f, 0.58f};
  if (kind == RawKind::camera) strip = seen_by_camera(strip);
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
