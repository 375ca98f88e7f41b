#include "frame_set.h"

#include <stdexcept>

#include "dng.h"

namespace korvel::synthetic {
namespace fs = std::filesystem;

namespace {

// Scenes the frame set adds to the scene set's: strong primaries, and
// backgrounds that leave one layer at its fog everywhere (the film model
// takes any reflectance below its scene black as black), so that the frame's
// edge region is close to the film base in that channel.
Scene frame_scene(const std::string &name) {
  using G = SceneGroup;
  constexpr float kNone = 0.001f;
  if (name == "saturated") return {name, G::subject, {0.70f, 0.03f, 0.03f}, {0.03f, 0.03f, 0.65f}, {0.03f, 0.55f, 0.03f}};
  if (name == "yellow_edge") return {name, G::subject, {0.70f, 0.50f, kNone}, {0.40f, 0.30f, kNone}, {0.70f, 0.50f, kNone}};
  if (name == "cyan_edge") return {name, G::subject, {kNone, 0.40f, 0.60f}, {kNone, 0.25f, 0.45f}, {kNone, 0.40f, 0.60f}};
  if (name == "magenta_edge")
    return {name, G::subject, {0.60f, kNone, 0.55f}, {0.35f, kNone, 0.30f}, {0.60f, kNone, 0.55f}};
  return scene_named(name);
}

// Under-developed film: low contrast and little fog, so that the thinnest
// parts of the frame come close to the bare base.
FilmStock thin_stock() {
  return {"thin", {0.22f, 0.62f, 0.92f}, {0.46f, 0.45f, 0.44f}, 0.05f, 0.004f, {0.92f, 0.92f, 0.92f}, 0.001f};
}

// Pushed film: high contrast and heavy fog.
FilmStock dense_stock() {
  return {"dense", {0.22f, 0.62f, 0.92f}, {0.72f, 0.70f, 0.68f}, 0.35f, 0.004f, {0.92f, 0.92f, 0.92f}, 0.001f};
}

// Skews as a hand lays a strip under a camera: up to about half a degree
// either way, some too small to report.
constexpr double kFrameSkews[] = {0.5, -0.35, 0.0, 0.25, -0.5, 0.45, -0.05, -0.2, 0.3};
// How far the frame moves from shot to shot, as a fraction of the picture.
constexpr double kShifts[] = {0.0, 0.03, -0.02, 0.01, -0.03, 0.02, -0.01};

SetRoll roll(std::string name, FilmStock film, RawKind kind,
             const std::vector<std::pair<std::string, int>> &frames) {
  SetRoll r{std::move(name), std::move(film), kind, {}};
  for (std::size_t i = 0; i < frames.size(); ++i)
    r.frames.push_back({frame_scene(frames[i].first), frames[i].second, kFrameSkews[i % std::size(kFrameSkews)]});
  return r;
}

}  // namespace

std::vector<SetRoll> frame_set_rolls() {
  const std::vector<FilmStock> stocks = film_stocks();
  const RawKind camera = RawKind::camera;
  return {
      roll("reported", stocks[0], camera,
           {{"opposing_ramps", 0}, {"opposing_ramps", 1}, {"opposing_ramps", -1}, {"sunset", 0}, {"sky", 0},
            {"neutral_gradient", 0}}),
      roll("colour", stocks[0], camera,
           {{"neutral_gradient", 0}, {"opposing_ramps", 0}, {"crossed_ramps", 0}, {"sunset", 0}, {"skin_close_up", 0},
            {"sky", 0}, {"snow_in_shade", 0}, {"foliage", 0}, {"forest", 0}, {"saturated", 0}}),
      roll("key", stocks[1], camera,
           {{"high_key", 0}, {"low_key", 0}, {"high_key", 1}, {"low_key", -1}, {"high_key", 2}, {"low_key", -2}}),
      roll("exposure", stocks[3], camera,
           {{"opposing_ramps", 1}, {"opposing_ramps", -1}, {"opposing_ramps", 2}, {"opposing_ramps", -2},
            {"sunset", 2}, {"sunset", -2}, {"sky", 2}, {"foliage", -2}, {"neutral_gradient", 2},
            {"neutral_gradient", -2}, {"saturated", 2}, {"saturated", -2}}),
      roll("edge", stocks[2], camera,
           {{"yellow_edge", 0}, {"cyan_edge", 0}, {"magenta_edge", 0}, {"yellow_edge", -1}, {"cyan_edge", 1},
            {"magenta_edge", -2}}),
      roll("thin", thin_stock(), camera,
           {{"neutral_gradient", 0}, {"opposing_ramps", 1}, {"sunset", 0}, {"low_key", -1}, {"yellow_edge", 0},
            {"low_key", -2}}),
      roll("dense", dense_stock(), camera,
           {{"neutral_gradient", 0}, {"sunset", 1}, {"high_key", 2}, {"sky", 0}, {"cyan_edge", 0}}),
      roll("linear", stocks[0], RawKind::linear,
           {{"neutral_gradient", 0}, {"opposing_ramps", 1}, {"sunset", 0}, {"low_key", -1}, {"high_key", 2},
            {"cyan_edge", 0}}),
  };
}

std::vector<FilmStrip> frame_set_strips(const SetRoll &roll, std::uint32_t width, std::uint32_t height) {
  std::vector<FilmStrip> strips;
  for (std::size_t i = 0; i < roll.frames.size(); ++i) {
    FilmStrip strip = set_strip(roll.film, roll.frames[i], width, height, roll.kind);
    const double dx = kShifts[i % std::size(kShifts)] * width, dy = kShifts[(i + 3) % std::size(kShifts)] * height;
    strip.frame_left += dx, strip.frame_right += dx;
    strip.frame_top += dy, strip.frame_bottom += dy;
    strip.seed = static_cast<std::uint32_t>(i + 1);
    strips.push_back(strip);
  }
  return strips;
}

std::vector<WrittenRoll> write_frame_set(const fs::path &folder, std::uint32_t width, std::uint32_t height) {
  std::vector<WrittenRoll> written;
  for (SetRoll &roll : frame_set_rolls()) {
    std::vector<FilmStrip> strips = frame_set_strips(roll, width, height);
    std::vector<fs::path> raws = write_strips(folder / roll.name, strips, roll.kind);
    const std::string truth = set_truth_json(roll, raws, strips);
    write_file(folder / roll.name / "truth.json", {reinterpret_cast<const std::uint8_t *>(truth.data()), truth.size()});
    written.push_back({std::move(roll), std::move(strips), std::move(raws)});
  }
  return written;
}

}  // namespace korvel::synthetic
