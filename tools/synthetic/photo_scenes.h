// Photographic scenes of the scene set: real photographs from Debian
// packages behind the standard patches (scene_patches), on the set's films
// and exposures, so that a road is judged on pictures with a real scene's
// statistics and not only on patches over smooth ramps.
//
// Each photograph has a character (normal, high_key, low_key, warm, cool,
// foliage, skin, night); the greys are held to the neutral scenes' bar on
// the normal, high-key, low-key and night ones and to the subject scenes'
// bar where a colour fills the frame (warm, cool, foliage, skin). Half the
// photographs are held out: no tuning may look at them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "photograph.h"
#include "scene_set.h"

namespace korvel::synthetic {

struct PhotoScene {
  std::string name;       // the scene's name, "photo_..."
  std::string character;  // normal, high_key, low_key, warm, cool, foliage, skin or night
  std::string package;    // the Debian package that ships it
  std::string file;       // its path as the package installs it
  // The light it was lit by, as a multiple of its own colours: a warm or
  // cool light is the photograph's linear light times a tint (1, 1, 1: as
  // photographed).
  Rgb light = {1.0f, 1.0f, 1.0f};
  bool held_out = false;
};

// Every photographic scene, the tuning ones first.
std::vector<PhotoScene> photo_scenes();
// By name; std::invalid_argument naming it when unknown.
PhotoScene photo_scene_named(const std::string &name);
// The photographic scene as a scene of the set.
Scene photo_as_scene(const PhotoScene &photo);

// The patches of `scene_patches` (their names and colours) as a small chart
// in a row along the bottom of the frame, over a tenth of it, so that the
// photograph fills the rest and the frame keeps its statistics.
std::vector<Patch> photo_patches();

// The photograph as the scene's linear light (times its light), fitted to a
// frame of width × height pixels. Decoded once per file and kept. When the
// file is missing, std::runtime_error says which package to fetch and how.
std::shared_ptr<const LinearPicture> scene_photograph(const PhotoScene &photo, std::uint32_t width,
                                                      std::uint32_t height);

// The photographic rolls: the tuning photographs on stock a (camera raws)
// and stock c (linear DNGs), the held-out ones on stock b (camera raws),
// and every photograph on the held-out stock d (camera raws), each
// photograph once at normal exposure and once off by one or two stops
// (on stock d at normal exposure only). Each has a crosstalk form too
// (set_roll_named with "_x").
std::vector<SetRoll> photo_rolls();

}  // namespace korvel::synthetic
