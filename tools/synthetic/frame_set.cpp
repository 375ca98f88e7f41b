#include "frame_set.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "scene_roll.h"

namespace korvel::synthetic {
namespace fs = std::filesystem;

namespace {

// What a scene puts behind the grey and coloured patches: a background
// (running left to right when `background_right` is set) and large fields
// over it.
struct Scene {
  std::string name;
  Rgb background;
  std::optional<Rgb> background_right;
  std::vector<Patch> fields;
};

Patch field(double left, double top, double right, double bottom, Rgb scene) {
  return {"field", left, top, right, bottom, scene};
}

// A band of `width` along all four sides of the frame.
std::vector<Patch> border(double width, Rgb scene) {
  return {field(0, 0, 1, width, scene), field(0, 1 - width, 1, 1, scene), field(0, 0, width, 1, scene),
          field(1 - width, 0, 1, 1, scene)};
}

// Colour ramps whose log-average is an 18 % grey: red rises left to right,
// blue falls, green rises top to bottom, in cells of an 8 × 8 grid.
std::vector<Patch> neutral_ramps() {
  std::vector<Patch> cells;
  constexpr int kCells = 8;
  for (int i = 0; i < kCells; ++i)
    for (int j = 0; j < kCells; ++j) {
      const double fx = (j + 0.5) / kCells - 0.5, fy = (i + 0.5) / kCells - 0.5;
      const Rgb c = {static_cast<float>(0.18 * std::pow(8.0, fx)), static_cast<float>(0.18 * std::pow(8.0, fy)),
                     static_cast<float>(0.18 * std::pow(8.0, -fx))};
      cells.push_back(field(static_cast<double>(j) / kCells, static_cast<double>(i) / kCells,
                            static_cast<double>(j + 1) / kCells, static_cast<double>(i + 1) / kCells, c));
    }
  return cells;
}

Scene scene(const std::string &name) {
  const float black = 0.0f;  // the film model takes it as its scene black
  if (name == "neutral") return {name, {0.04f, 0.04f, 0.04f}, Rgb{0.40f, 0.40f, 0.40f}, {}};
  if (name == "ramps") return {name, {0.18f, 0.18f, 0.18f}, std::nullopt, neutral_ramps()};
  if (name == "sunset") return {name, {0.14f, 0.07f, 0.035f}, std::nullopt, {field(0, 0, 1, 0.5, {0.85f, 0.40f, 0.10f})}};
  if (name == "cool") return {name, {0.12f, 0.15f, 0.21f}, std::nullopt, {field(0, 0, 1, 0.5, {0.30f, 0.48f, 0.80f})}};
  if (name == "foliage") return {name, {0.05f, 0.16f, 0.04f}, Rgb{0.12f, 0.30f, 0.07f}, {}};
  if (name == "saturated")
    return {name,
            {0.03f, 0.50f, 0.04f},
            std::nullopt,
            {field(0, 0, 1, 0.3, {0.75f, 0.03f, 0.02f}), field(0, 0.7, 1, 1, {0.03f, 0.05f, 0.60f})}};
  if (name == "high key") return {name, {0.55f, 0.55f, 0.52f}, Rgb{0.85f, 0.85f, 0.82f}, {}};
  if (name == "low key") return {name, {0.012f, 0.012f, 0.014f}, Rgb{0.03f, 0.028f, 0.025f}, {}};
  // Frames whose edge region leaves one layer at its fog: that channel is
  // close to the film base there.
  if (name == "yellow edge") return {name, {0.18f, 0.18f, 0.18f}, std::nullopt, border(0.12, {0.70f, 0.50f, black})};
  if (name == "cyan edge") return {name, {0.18f, 0.18f, 0.18f}, std::nullopt, border(0.12, {black, 0.40f, 0.60f})};
  if (name == "magenta edge") return {name, {0.18f, 0.18f, 0.18f}, std::nullopt, border(0.12, {0.60f, black, 0.55f})};
  throw std::invalid_argument("no scene " + name);
}

enum class Film { standard, thin, dense, pale_mask, unequal };

struct Recipe {
  std::string scene;
  double stops = 0;
  Film film = Film::standard;
  std::string group;
  RawKind kind = RawKind::camera;
};

std::string case_name(const Recipe &r) {
  std::string name = r.scene;
  if (r.stops != 0) name += (r.stops > 0 ? " +" : " ") + std::to_string(static_cast<int>(r.stops));
  switch (r.film) {
    case Film::standard: break;
    case Film::thin: name += ", thin"; break;
    case Film::dense: name += ", dense"; break;
    case Film::pale_mask: name += ", pale mask"; break;
    case Film::unequal: name += ", unequal layers"; break;
  }
  return name;
}

Rgb exposed(Rgb scene, double stops) {
  for (float &v : scene) v = static_cast<float>(v * std::pow(2.0, stops));
  return scene;
}

// The frame is 0.76 of the picture across and down, as one camera set-up
// shows every frame of a roll; where it lies moves from shot to shot.
FilmStrip strip_of(const Recipe &r, std::uint32_t width, std::uint32_t height, double angle, double shift_x,
                   double shift_y) {
  FilmStrip strip = scene_strip(width, height, r.kind, angle);
  strip.frame_left = (0.12 + shift_x) * width, strip.frame_right = (0.88 + shift_x) * width;
  strip.frame_top = (0.12 + shift_y) * height, strip.frame_bottom = (0.88 + shift_y) * height;
  switch (r.film) {
    case Film::standard: break;
    case Film::thin:  // under-developed: low contrast and little fog
      strip.gamma = {0.46f, 0.45f, 0.44f};
      strip.density_floor = 0.05f;
      break;
    case Film::dense:  // pushed: high contrast and heavy fog
      strip.gamma = {0.72f, 0.70f, 0.68f};
      strip.density_floor = 0.35f;
      break;
    case Film::pale_mask:
      for (int c = 0; c < 3; ++c) strip.base[c] = kBacklight * std::pow(10.0f, -std::array{0.12f, 0.40f, 0.62f}[c]);
      break;
    case Film::unequal: strip.gamma = {0.55f, 0.62f, 0.70f}; break;
  }
  const Scene s = scene(r.scene);
  strip.background = exposed(s.background, r.stops);
  strip.background_right = s.background_right ? std::optional(exposed(*s.background_right, r.stops)) : std::nullopt;
  strip.patches = scene_patches();
  for (Patch p : s.fields) {
    p.scene = exposed(p.scene, r.stops);
    strip.patches.push_back(p);
  }
  for (std::size_t i = 0; i < scene_patches().size(); ++i) strip.patches[i].scene = exposed(strip.patches[i].scene, r.stops);
  return strip;
}

}  // namespace

std::vector<FrameCase> frame_set(std::uint32_t width, std::uint32_t height) {
  const RawKind linear = RawKind::linear;
  const std::vector<Recipe> recipes = {
      {"neutral", 0, Film::standard, "colour"},
      {"ramps", 0, Film::standard, "colour"},
      {"sunset", 0, Film::standard, "colour"},
      {"cool", 0, Film::standard, "colour"},
      {"foliage", 0, Film::standard, "colour"},
      {"saturated", 0, Film::standard, "colour"},
      {"high key", 0, Film::standard, "key"},
      {"low key", 0, Film::standard, "key"},
      {"high key", 1, Film::standard, "key"},
      {"low key", -1, Film::standard, "key"},
      {"high key", 2, Film::dense, "key"},
      {"low key", -2, Film::thin, "key"},
      {"ramps", 1, Film::standard, "exposure"},
      {"ramps", -1, Film::standard, "exposure"},
      {"ramps", 2, Film::standard, "exposure"},
      {"ramps", -2, Film::standard, "exposure"},
      {"sunset", 2, Film::standard, "exposure"},
      {"sunset", -2, Film::standard, "exposure"},
      {"neutral", 2, Film::standard, "exposure"},
      {"cool", 2, Film::standard, "exposure"},
      {"foliage", -2, Film::standard, "exposure"},
      {"saturated", 2, Film::standard, "exposure"},
      {"saturated", -2, Film::standard, "exposure"},
      {"yellow edge", 0, Film::standard, "edge"},
      {"cyan edge", 0, Film::standard, "edge"},
      {"magenta edge", 0, Film::standard, "edge"},
      {"yellow edge", -1, Film::thin, "edge"},
      {"cyan edge", 1, Film::thin, "edge"},
      {"neutral", 0, Film::thin, "film"},
      {"ramps", 1, Film::thin, "film"},
      {"neutral", 0, Film::dense, "film"},
      {"sunset", 1, Film::dense, "film"},
      {"cool", 0, Film::pale_mask, "film"},
      {"ramps", 0, Film::unequal, "film"},
      {"neutral", 0, Film::standard, "linear", linear},
      {"ramps", 1, Film::standard, "linear", linear},
      {"sunset", 0, Film::standard, "linear", linear},
      {"low key", -1, Film::standard, "linear", linear},
      {"high key", 2, Film::standard, "linear", linear},
      {"yellow edge", 0, Film::thin, "linear", linear},
  };
  // Skews as a hand puts a strip under a camera: up to about half a degree
  // either way, some too small to report.
  const double angles[] = {0.5, -0.35, 0.0, 0.25, -0.5, 0.45, -0.05, -0.2, 0.3};
  const double shifts[] = {0.0, 0.03, -0.02, 0.01, -0.03, 0.02, -0.01};
  std::vector<FrameCase> cases;
  for (std::size_t i = 0; i < recipes.size(); ++i) {
    const Recipe &r = recipes[i];
    FilmStrip strip = strip_of(r, width, height, angles[i % std::size(angles)], shifts[i % std::size(shifts)],
                               shifts[(i + 3) % std::size(shifts)]);
    strip.seed = static_cast<std::uint32_t>(i + 1);
    cases.push_back({case_name(r), r.group, r.kind, strip});
  }
  return cases;
}

std::vector<fs::path> write_frame_set(const fs::path &folder, const std::vector<FrameCase> &cases) {
  std::vector<fs::path> paths(cases.size());
  for (RawKind kind : {RawKind::camera, RawKind::linear}) {
    std::vector<std::size_t> members;
    std::vector<FilmStrip> strips;
    for (std::size_t i = 0; i < cases.size(); ++i)
      if (cases[i].kind == kind) members.push_back(i), strips.push_back(cases[i].strip);
    if (members.empty()) continue;
    const fs::path roll = folder / (kind == RawKind::camera ? "camera" : "linear");
    const std::vector<fs::path> raws = write_strips(roll, strips, kind);
    nlohmann::json truth = nlohmann::json::parse(scene_truth_json(raws, strips));
    for (std::size_t k = 0; k < members.size(); ++k) {
      paths[members[k]] = raws[k];
      truth["frames"][k]["case"] = cases[members[k]].name;
      truth["frames"][k]["group"] = cases[members[k]].group;
    }
    const std::string text = truth.dump(2) + "\n";
    write_file(roll / "truth.json", {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()});
  }
  return paths;
}

}  // namespace korvel::synthetic
