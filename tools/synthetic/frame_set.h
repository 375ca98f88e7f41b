// A varied set of rolls for checking the frames an open proposes, made of
// the scene set's scenes and stocks (scene_set.h) and a few of its own:
// scenes of every dominant colour, high and low key, exposed up to two stops
// over and under, frames whose edge region is close to the film base in one
// channel, thin and dense negatives, small skews, camera raws and linear
// DNGs. Each roll varies one of these, and the frame moves a little on the
// strip from shot to shot, as it does under a camera.
#pragma once

#include <filesystem>
#include <vector>

#include "film_strip.h"
#include "scene_set.h"

namespace korvel::synthetic {

// The rolls, each named after what it varies: "reported" (the roll of six a
// user first reported wrong boxes on), "colour", "key", "exposure", "edge",
// "thin", "dense" and "linear".
std::vector<SetRoll> frame_set_rolls();

// A roll's strips, `width` × `height` each: its frames on their stock, the
// frame moved about the strip's standard place.
std::vector<FilmStrip> frame_set_strips(const SetRoll &roll, std::uint32_t width, std::uint32_t height);

struct WrittenRoll {
  SetRoll roll;
  std::vector<FilmStrip> strips;             // the truth of each raw
  std::vector<std::filesystem::path> raws;  // in frame order
};

// Writes every roll into `folder`/<roll name> as roll_01.dng, roll_02.dng, ...
// with its truth.json beside them.
std::vector<WrittenRoll> write_frame_set(const std::filesystem::path &folder, std::uint32_t width,
                                         std::uint32_t height);

}  // namespace korvel::synthetic
