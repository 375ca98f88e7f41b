// A varied set of colour negatives of known scenes, for judging a road's
// positives on more than one kind of picture: scenes whose log-average is
// neutral and scenes dominated by one colour, high-key and low-key, each
// exposed normally or one or two stops over or under, on film stocks that
// differ in mask, layer contrast, fog and backlight, as camera raws and as
// linear DNGs, with rolls that mix scenes frame by frame as a real roll does.
//
// Every scene carries the grey patches of 3 %, 18 % and 60 % reflectance and
// the coloured patches of `scene_patches`, so one measurement serves them all.
//
// Some scenes and one film stock are held out: data tuned on the set must be
// tuned on the other rolls only and judged on these, which the tuning never
// saw. The truth beside the raws marks every frame that is held out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dng.h"
#include "film_strip.h"

namespace korvel::synthetic {

// A colour negative film stock and the light it is photographed on.
struct FilmStock {
  std::string name;
  Rgb mask_density;  // the orange mask, per layer
  Rgb gamma;         // each layer's contrast
  float fog = 0.15f;         // density above the base of the least exposure
  float scene_black = 0.01f; // the least scene light the film records
  Rgb backlight;             // light through clear film, per channel (its tint)
  float noise = 0.0015f;     // grain and sensor noise, as a fraction of full scale
  bool held_out = false;
  // What a camera's channels see of each dye layer's density (film_strip.h),
  // unset for a film whose every camera channel sees its own layer alone.
  // A scanner's narrow bands see a quarter of the camera's share of the
  // other layers (`scanner_crosstalk`).
  std::optional<Crosstalk> crosstalk = std::nullopt;
};

// The share of the camera's crosstalk off the diagonal that a film
// scanner's narrow bands, set near the dyes' peaks, still see.
inline constexpr float kScannerCrosstalkShare = 0.25f;
Crosstalk scanner_crosstalk(const Crosstalk &camera);

// The suffix of a stock or roll whose camera sees every dye layer with the
// stock's crosstalk.
inline constexpr const char *kCrosstalkSuffix = "_x";

// Whether the scene's log-average colour is neutral (a balance must keep
// its greys neutral) or a subject's colour dominates it (a balance may lean
// a little with the subject, never to a cast).
enum class SceneGroup { neutral, subject };

const char *group_name(SceneGroup group);

// A scene: its background (reflectances at the frame's top left, at its
// right edge and at its bottom edge, ramped evenly in log between them) under
// the standard patches.
struct Scene {
  std::string name;
  SceneGroup group = SceneGroup::neutral;
  Rgb background;
  Rgb background_right;
  Rgb background_bottom;
  bool held_out = false;
  // A photographic scene (photo_scenes.h) names itself here; its background
  // colours are then the light its photograph is lit by, and unused.
  std::string photograph = {};
};

// One frame of a roll: a scene, its exposure in stops from normal and the
// strip's skew; held out when the tuning never saw its scene at that
// exposure.
struct SetFrame {
  Scene scene;
  int stops = 0;
  double angle_degrees = 0.0;
  bool held_out = false;
};

// A roll of one film stock, photographed by one kind of sensor.
struct SetRoll {
  std::string name;
  FilmStock film;
  RawKind kind = RawKind::camera;
  std::vector<SetFrame> frames;
  // Whether any of its frames is held out: tuning reads no roll that is.
  bool held_out() const;
};

// The stock of the plain known-scene roll (`scene_roll.h`).
FilmStock standard_stock();
// Every stock of the set, the held-out one last.
std::vector<FilmStock> film_stocks();
// Every scene of the set: the tuning scenes, the held-out ones, then the
// held-out scenes of one strong colour (a red wall, lavender, a teal sea,
// yellow flowers), which only the roll of strong colours shows.
std::vector<Scene> scenes();
// A scene (of the set or photographic) or stock by name; throws
// std::invalid_argument naming it when unknown.
Scene scene_named(const std::string &name);
// Names ending in "_x" give the stock with its crosstalk.
FilmStock stock_named(const std::string &name);

// The stock as a camera sees it with some of every dye in each channel: its
// own crosstalk (0.02 to 0.35 off the diagonal, per stock), named with "_x".
FilmStock with_crosstalk(FilmStock stock);
// The roll on its stock's crosstalk form, named with "_x".
SetRoll with_crosstalk(SetRoll roll);

// The rolls of the varied set: three tuning rolls (one per tuning stock, the
// last as linear DNGs) of the tuning scenes, each scene twice at normal
// exposure and once one or two stops off, mixed frame by frame; and seven
// held-out rolls: one of the held-out stock with every scene, one of the
// held-out scenes alone, one of the tuning scenes off the other way (under
// where the tuning rolls have them over, and over where under) on a tuning
// stock seen by a camera, two of the tuning scenes exposed a stop over
// and a stop under throughout, each scene once a stop further, and one of
// the strong colours with two neutral scenes among them, on the tuning stock
// of the most unequal layers seen by a camera, and one sleeve strip of six
// frames on that stock, a neutral one and five subjects.
std::vector<SetRoll> set_rolls();
// A roll of the set or a photographic roll by name (with "_x", its
// crosstalk form); throws std::invalid_argument when unknown.
SetRoll set_roll_named(const std::string &name);

// A fixed shuffle of a roll's frames, the same every time, each frame then
// taking the next of the set's skews, so that a roll mixes its scenes
// frame by frame as a real roll does.
void mix_set_frames(std::vector<SetFrame> &frames);

// A strip of the given size carrying one frame of the roll's film, as the
// sensor of `kind` sees it.
FilmStrip set_strip(const FilmStock &film, const SetFrame &frame, std::uint32_t width, std::uint32_t height,
                    RawKind kind);

// The roll's truth as JSON text: its film and, per raw file, the frame in
// the straight strip, its skew, the scene, its group, its exposure, whether it
// is held out, the film model and every patch with its box (in fractions of
// the frame) and its scene reflectance.
std::string set_truth_json(const SetRoll &roll, const std::vector<std::filesystem::path> &raws,
                           const std::vector<FilmStrip> &strips);

// Writes the roll's raws, named roll_01.dng, roll_02.dng, ..., into `folder`
// (created when missing) and its truth in "truth.json" beside them. Returns
// the raws' paths in name order.
std::vector<std::filesystem::path> write_set_roll(const std::filesystem::path &folder, const SetRoll &roll,
                                                  std::uint32_t width, std::uint32_t height,
                                                  const DngOptions &options = {});

}  // namespace korvel::synthetic
