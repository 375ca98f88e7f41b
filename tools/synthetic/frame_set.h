// A varied set of colour negatives for checking the frames an open proposes:
// scenes of every dominant colour, high and low key, exposed up to two stops
// over and under, frames whose edge region is close to the film base in one
// channel, thin and dense negatives, small skews, as camera raws and as
// linear DNGs. Each negative is a strip of the film model of scene_roll.h
// with another scene, exposure or film; the truth (frame, skew, scene) is the
// strip itself, and write_frame_set writes it beside the raws.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "dng.h"
#include "film_strip.h"

namespace korvel::synthetic {

struct FrameCase {
  std::string name;   // scene, exposure and film, e.g. "sunset +2"
  std::string group;  // what the case varies: "colour", "key", "exposure", "edge", "film", "linear"
  RawKind kind = RawKind::camera;
  FilmStrip strip;
};

// The set, each strip `width` × `height`, skews taken in turn from about
// ±0.5 degrees.
std::vector<FrameCase> frame_set(std::uint32_t width, std::uint32_t height);

// Writes the camera raws of `cases` into `folder`/camera and the linear DNGs
// into `folder`/linear, each folder with its truth.json (the scene roll's
// truth, each frame also naming its case and group). Returns the raws' paths
// in the order of `cases`.
std::vector<std::filesystem::path> write_frame_set(const std::filesystem::path &folder,
                                                   const std::vector<FrameCase> &cases);

}  // namespace korvel::synthetic
