#include "scene_set.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "detail_scenes.h"
#include "photo_scenes.h"
#include "scene_roll.h"

namespace korvel::synthetic {
namespace fs = std::filesystem;

namespace {

nlohmann::json rgb_json(const Rgb &v) { return nlohmann::json::array({v[0], v[1], v[2]}); }

// A crosstalk matrix by rows; the identity for a sensor that sees each layer alone.
nlohmann::json crosstalk_json(const std::optional<Crosstalk> &m) {
  const Crosstalk v = m.value_or(Crosstalk{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
  return nlohmann::json::array({rgb_json(v[0]), rgb_json(v[1]), rgb_json(v[2])});
}

// The skews the frames of a set roll take in turn, as a strip lies in a
// holder: a little off, either way.
constexpr double kSceneSkews[] = {0.0, 0.4, -0.5, 0.25, -0.2};
// The exposures the off frames of a roll take in turn, and those the same
// scenes take off the other way on the roll of other exposures: each scene
// of the set both over and under, by one and by two stops.
constexpr int kOffStops[] = {-2, 1, -1, 2};
constexpr int kOtherStops[] = {1, -2, 2, -1};
// Rolls exposed a stop over or under throughout (the film rated at half or
// twice its speed), their off frames a stop further.
constexpr int kOneStopFurtherOver[] = {1};
constexpr int kOneStopFurtherUnder[] = {-1};

// Each frame the next of the skews in turn.
void skew_frames(std::vector<SetFrame> &frames) {
  for (std::size_t i = 0; i < frames.size(); ++i) frames[i].angle_degrees = kSceneSkews[i % std::size(kSceneSkews)];
}


// Each scene twice at the roll's exposure `base` (stops from normal) and
// once off it by the next of `off`; the off frames are held out when
// `held_off`, and every frame of a roll not exposed normally.
template <std::size_t N>
SetRoll roll_of(std::string name, FilmStock film, RawKind kind, const std::vector<Scene> &chosen,
                const int (&off)[N], bool held_off = false, int base = 0) {
  SetRoll roll{std::move(name), std::move(film), kind, {}};
  for (int pass = 0; pass < 2; ++pass)
    for (const Scene &s : chosen) roll.frames.push_back({s, base, 0.0, base != 0});
  for (std::size_t i = 0; i < chosen.size(); ++i)
    roll.frames.push_back({chosen[i], base + off[i % N], 0.0, held_off || base != 0});
  mix_set_frames(roll.frames);
  return roll;
}

// A strip of the `shots` (scene and stops each) as they lie on one piece of
// film: a sleeve's strip, every frame held out.
SetRoll strip_of(std::string name, FilmStock film, RawKind kind,
                 const std::vector<std::pair<const char *, int>> &shots) {
  SetRoll roll{std::move(name), std::move(film), kind, {}};
  for (const auto &[scene, stops] : shots) roll.frames.push_back({scene_named(scene), stops, 0.0, true});
  skew_frames(roll.frames);
  return roll;
}

}  // namespace

void mix_set_frames(std::vector<SetFrame> &frames) {
  for (std::size_t i = frames.size(); i > 1; --i) {
    std::uint32_t v = static_cast<std::uint32_t>(i) * 0x9E3779B9U;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 13;
    std::swap(frames[i - 1], frames[v % i]);
  }
  skew_frames(frames);
}

const char *group_name(SceneGroup group) { return group == SceneGroup::neutral ? "neutral" : "subject"; }

bool SetRoll::held_out() const {
  if (film.held_out) return true;
  for (const SetFrame &f : frames)
    if (f.scene.held_out || f.held_out) return true;
  return false;
}

FilmStock standard_stock() {
  return {"standard", kMaskDensity, {0.62f, 0.60f, 0.58f}, 0.15f, 0.01f, {kBacklight, kBacklight, kBacklight}, 0.0015f};
}

std::vector<FilmStock> film_stocks() {
  // Masks, layer contrasts, fogs and backlights as different stocks and
  // light sources give them; the least recorded light sits low enough that
  // a 3 % grey two stops under still lies on the straight part of the curve.
  return {
      {"stock_a", {0.22f, 0.62f, 0.92f}, {0.62f, 0.60f, 0.58f}, 0.15f, 0.004f, {0.92f, 0.92f, 0.92f}, 0.001f},
      {"stock_b", {0.18f, 0.55f, 0.80f}, {0.70f, 0.62f, 0.55f}, 0.20f, 0.004f, {0.95f, 0.88f, 0.76f}, 0.001f},
      {"stock_c", {0.28f, 0.70f, 0.98f}, {0.55f, 0.64f, 0.68f}, 0.10f, 0.004f, {0.80f, 0.90f, 0.96f}, 0.001f},
      {"stock_d", {0.25f, 0.58f, 0.86f}, {0.66f, 0.57f, 0.63f}, 0.25f, 0.004f, {0.86f, 0.95f, 0.84f}, 0.001f, true},
  };
}

namespace {

// The scenes of every roll but the strong colours': the tuning scenes, then
// the held-out ones.
std::vector<Scene> mixed_roll_scenes() {
  using G = SceneGroup;
  return {
      // Tuning scenes.
      {"neutral_gradient", G::neutral, {0.04f, 0.04f, 0.04f}, {0.40f, 0.40f, 0.40f}, {0.04f, 0.04f, 0.04f}},
      // Red rising across, green rising down, blue constant: each channel's
      // log-average is 15 %.
      {"opposing_ramps", G::neutral, {0.05f, 0.05f, 0.15f}, {0.45f, 0.05f, 0.15f}, {0.05f, 0.45f, 0.15f}},
      {"sunset", G::subject, {0.70f, 0.35f, 0.10f}, {0.70f, 0.35f, 0.10f}, {0.20f, 0.09f, 0.05f}},
      {"sky", G::subject, {0.25f, 0.45f, 0.75f}, {0.25f, 0.45f, 0.75f}, {0.10f, 0.15f, 0.25f}},
      {"foliage", G::subject, {0.06f, 0.18f, 0.04f}, {0.06f, 0.18f, 0.04f}, {0.15f, 0.35f, 0.08f}},
      {"high_key", G::neutral, {0.50f, 0.50f, 0.50f}, {0.85f, 0.85f, 0.85f}, {0.50f, 0.50f, 0.50f}},
      {"low_key", G::neutral, {0.01f, 0.01f, 0.01f}, {0.06f, 0.06f, 0.06f}, {0.01f, 0.01f, 0.01f}},
      // Held-out scenes, of the same groups but other colours and layouts.
      // Blue rising across, red falling down, green constant.
      {"crossed_ramps", G::neutral, {0.45f, 0.15f, 0.05f}, {0.45f, 0.15f, 0.45f}, {0.05f, 0.15f, 0.05f}, true},
      {"skin_close_up", G::subject, {0.55f, 0.36f, 0.26f}, {0.30f, 0.17f, 0.11f}, {0.55f, 0.36f, 0.26f}, true},
      {"snow_in_shade", G::subject, {0.45f, 0.55f, 0.80f}, {0.30f, 0.38f, 0.60f}, {0.45f, 0.55f, 0.80f}, true},
      {"forest", G::subject, {0.03f, 0.10f, 0.03f}, {0.20f, 0.30f, 0.10f}, {0.03f, 0.10f, 0.03f}, true},
  };
}

// Held-out scenes filled by one strong colour of the hues the others leave
// out: a red brick wall, a field of lavender, a teal sea, a field of yellow
// flowers on green stems.
std::vector<Scene> strong_colour_scenes() {
  using G = SceneGroup;
  return {
      {"red_wall", G::subject, {0.40f, 0.09f, 0.06f}, {0.30f, 0.07f, 0.05f}, {0.45f, 0.12f, 0.08f}, true},
      {"lavender_field", G::subject, {0.30f, 0.15f, 0.45f}, {0.25f, 0.12f, 0.40f}, {0.20f, 0.20f, 0.30f}, true},
      {"teal_sea", G::subject, {0.04f, 0.22f, 0.28f}, {0.06f, 0.30f, 0.32f}, {0.03f, 0.15f, 0.20f}, true},
      {"yellow_flowers", G::subject, {0.55f, 0.45f, 0.05f}, {0.50f, 0.42f, 0.04f}, {0.15f, 0.30f, 0.06f}, true},
  };
}

}  // namespace

std::vector<Scene> scenes() {
  std::vector<Scene> all = mixed_roll_scenes();
  const std::vector<Scene> strong = strong_colour_scenes();
  all.insert(all.end(), strong.begin(), strong.end());
  return all;
}

Scene scene_named(const std::string &name) {
  for (const Scene &s : scenes())
    if (s.name == name) return s;
  for (const PhotoScene &p : photo_scenes())
    if (p.name == name) return photo_as_scene(p);
  throw std::invalid_argument("no scene named " + name);
}

namespace {

bool crosstalk_name(const std::string &name) { return name.ends_with(kCrosstalkSuffix); }
std::string without_crosstalk_suffix(const std::string &name) {
  return name.substr(0, name.size() - std::char_traits<char>::length(kCrosstalkSuffix));
}

// Each stock's crosstalk as a camera sees it: rows are the camera's red,
// green and blue channels, columns the cyan, magenta and yellow layers'
// densities. The green channel sees the cyan and yellow dyes' skirts, the
// blue channel the magenta dye's blue absorption most (up to 0.35), the red
// channel little but the magenta; the range covers what camera filters over
// a negative's dyes show (about 0.04 to 0.28), the held-out stock's
// arranged unlike the tuning ones'.
Crosstalk stock_crosstalk(const std::string &stock) {
  if (stock == "stock_b") return {{{1.0f, 0.05f, 0.02f}, {0.10f, 1.0f, 0.12f}, {0.03f, 0.20f, 1.0f}}};
  if (stock == "stock_c") return {{{1.0f, 0.15f, 0.06f}, {0.20f, 1.0f, 0.25f}, {0.08f, 0.35f, 1.0f}}};
  if (stock == "stock_d") return {{{1.0f, 0.12f, 0.05f}, {0.08f, 1.0f, 0.22f}, {0.10f, 0.30f, 1.0f}}};
  return {{{1.0f, 0.08f, 0.04f}, {0.14f, 1.0f, 0.18f}, {0.05f, 0.28f, 1.0f}}};  // stock_a and the standard stock
}

}  // namespace

Crosstalk scanner_crosstalk(const Crosstalk &camera) {
  Crosstalk m = camera;
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k)
      if (r != k) m[r][k] *= kScannerCrosstalkShare;
  return m;
}

FilmStock with_crosstalk(FilmStock stock) {
  if (stock.crosstalk) return stock;
  stock.crosstalk = stock_crosstalk(stock.name);
  stock.name += kCrosstalkSuffix;
  return stock;
}

SetRoll with_crosstalk(SetRoll roll) {
  if (roll.film.crosstalk) return roll;
  roll.film = with_crosstalk(roll.film);
  roll.name += kCrosstalkSuffix;
  return roll;
}

FilmStock stock_named(const std::string &name) {
  if (crosstalk_name(name)) return with_crosstalk(stock_named(without_crosstalk_suffix(name)));
  if (name == "standard") return standard_stock();
  for (const FilmStock &f : film_stocks())
    if (f.name == name) return f;
  throw std::invalid_argument("no film stock named " + name);
}

std::vector<SetRoll> set_rolls() {
  std::vector<Scene> tuning, held;
  for (const Scene &s : mixed_roll_scenes()) (s.held_out ? held : tuning).push_back(s);
  const std::vector<FilmStock> stocks = film_stocks();
  std::vector<Scene> every = tuning;
  every.insert(every.end(), held.begin(), held.end());
  // The strong colours among the roll's neutral scenes, as a roll of
  // ordinary pictures between them.
  std::vector<Scene> colours = strong_colour_scenes();
  colours.push_back(scene_named("neutral_gradient"));
  colours.push_back(scene_named("opposing_ramps"));
  return {
      roll_of("tune_a", stocks[0], RawKind::camera, tuning, kOffStops),
      roll_of("tune_b", stocks[1], RawKind::camera, tuning, kOffStops),
      roll_of("tune_c", stocks[2], RawKind::linear, tuning, kOffStops),
      roll_of("held_d", stocks[3], RawKind::camera, every, kOffStops),
      roll_of("held_scenes", stocks[1], RawKind::linear, held, kOffStops),
      roll_of("held_exposures", stocks[2], RawKind::camera, tuning, kOtherStops, true),
      roll_of("held_over", stocks[1], RawKind::linear, tuning, kOneStopFurtherOver, true, 1),
      roll_of("held_under", stocks[0], RawKind::camera, tuning, kOneStopFurtherUnder, true, -1),
      roll_of("held_colours", stocks[1], RawKind::camera, colours, kOffStops),
      // A folder of one sleeve strip, whose roll-wide statistics come from
      // six frames, five of them subjects, three of those pale.
      strip_of("held_strip", stocks[1], RawKind::camera,
               {{"neutral_gradient", 0}, {"skin_close_up", 0}, {"snow_in_shade", 0}, {"sky", 0}, {"sunset", 0},
                {"foliage", -1}}),
  };
}

SetRoll set_roll_named(const std::string &name) {
  if (crosstalk_name(name)) {
    try {
      return with_crosstalk(set_roll_named(without_crosstalk_suffix(name)));
    } catch (const std::invalid_argument &) {
      throw std::invalid_argument("no roll named " + name);
    }
  }
  for (const SetRoll &r : set_rolls())
    if (r.name == name) return r;
  for (const SetRoll &r : photo_rolls())
    if (r.name == name) return r;
  for (const SetRoll &r : detail_rolls())
    if (r.name == name) return r;
  throw std::invalid_argument("no roll named " + name);
}

FilmStrip set_strip(const FilmStock &film, const SetFrame &frame, std::uint32_t width, std::uint32_t height,
                    RawKind kind) {
  FilmStrip strip = standard_strip(width, height, frame.angle_degrees);
  for (int c = 0; c < 3; ++c) strip.base[c] = film.backlight[c] * std::pow(10.0f, -film.mask_density[c]);
  strip.gamma = film.gamma;
  if (kind == RawKind::camera) strip = seen_by_camera(strip);
  if (film.crosstalk) strip.crosstalk = kind == RawKind::camera ? *film.crosstalk : scanner_crosstalk(*film.crosstalk);
  strip.density_floor = film.fog;
  strip.scene_black = film.scene_black;
  strip.background = frame.scene.background;
  strip.background_right = frame.scene.background_right;
  if (frame.scene.background_bottom != frame.scene.background) strip.background_bottom = frame.scene.background_bottom;
  strip.exposure = static_cast<float>(std::pow(2.0, frame.stops));
  strip.patches = frame.scene.photograph.empty() ? scene_patches() : photo_patches();
  strip.noise = film.noise;
  const auto frame_width = static_cast<std::uint32_t>(std::lround(strip.frame_right - strip.frame_left));
  const auto frame_height = static_cast<std::uint32_t>(std::lround(strip.frame_bottom - strip.frame_top));
  if (is_detail_scene(frame.scene.photograph))
    strip.photograph = detail_picture(frame.scene.photograph, frame_width, frame_height);
  else if (!frame.scene.photograph.empty())
    strip.photograph = scene_photograph(photo_scene_named(frame.scene.photograph), frame_width, frame_height);
  return strip;
}

std::string set_truth_json(const SetRoll &roll, const std::vector<fs::path> &raws,
                           const std::vector<FilmStrip> &strips) {
  if (raws.size() != strips.size() || raws.size() != roll.frames.size())
    throw std::invalid_argument("one strip per raw is needed");
  nlohmann::json frames = nlohmann::json::array();
  for (std::size_t i = 0; i < raws.size(); ++i) {
    const FilmStrip &s = strips[i];
    const SetFrame &f = roll.frames[i];
    nlohmann::json patches = nlohmann::json::array();
    for (const Patch &p : s.patches)
      patches.push_back({{"name", p.name}, {"box", {p.left, p.top, p.right, p.bottom}}, {"scene", rgb_json(p.scene)}});
    nlohmann::json frame_truth = {
        {"file", raws[i].filename().string()},
        {"size", {s.width, s.height}},
        {"frame", {s.frame_left, s.frame_top, s.frame_right, s.frame_bottom}},
        {"angle", s.angle_degrees},
        {"scene", f.scene.name},
        {"group", group_name(f.scene.group)},
        {"exposure_stops", f.stops},
        {"held_out", f.scene.held_out || f.held_out || roll.film.held_out},
        {"film", {{"base_light", rgb_json(s.base)},
                  {"gamma", rgb_json(s.gamma)},
                  {"seen_density", rgb_json(s.seen_density)},
                  {"crosstalk", crosstalk_json(s.crosstalk)},
                  {"density_floor", s.density_floor},
                  {"scene_black", s.scene_black},
                  {"exposure", s.exposure}}},
        {"background", {rgb_json(s.background), rgb_json(s.background_right.value_or(s.background))}},
        {"background_bottom", rgb_json(s.background_bottom.value_or(s.background))},
        {"patches", patches},
    };
    if (is_detail_scene(f.scene.photograph)) {
      frame_truth["detail"] = true;
    } else if (!f.scene.photograph.empty()) {
      const PhotoScene photo = photo_scene_named(f.scene.photograph);
      frame_truth["character"] = photo.character;
      frame_truth["photograph"] = {{"package", photo.package},
                                   {"file", photo.file},
                                   {"light", rgb_json(photo.light)},
                                   {"set", photo.held_out ? "held out" : "tuning"}};
    }
    frames.push_back(std::move(frame_truth));
  }
  nlohmann::json truth = {{"roll", roll.name},
                          {"stock", roll.film.name},
                          {"raw_kind", roll.kind == RawKind::camera ? "camera" : "linear"},
                          {"mask_density", rgb_json(roll.film.mask_density)},
                          {"backlight", rgb_json(roll.film.backlight)},
                          {"crosstalk", crosstalk_json(roll.film.crosstalk)},
                          {"frames", frames}};
  return truth.dump(2) + "\n";
}

std::vector<fs::path> write_set_roll(const fs::path &folder, const SetRoll &roll, std::uint32_t width,
                                     std::uint32_t height, const DngOptions &options) {
  std::vector<FilmStrip> strips;
  for (std::size_t i = 0; i < roll.frames.size(); ++i) {
    FilmStrip strip = set_strip(roll.film, roll.frames[i], width, height, roll.kind);
    strip.seed = static_cast<std::uint32_t>(i + 1);
    strips.push_back(strip);
  }
  std::vector<fs::path> raws = write_strips(folder, strips, roll.kind, options);
  const std::string truth = set_truth_json(roll, raws, strips);
  write_file(folder / "truth.json", {reinterpret_cast<const std::uint8_t *>(truth.data()), truth.size()});
  return raws;
}

}  // namespace korvel::synthetic
