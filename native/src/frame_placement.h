// `pf_frame`: the confirmed boxes become the roll's frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "cut_roll.h"
#include "json_writer.h"
#include "korvel_invert.h"
#include "open_state.h"
#include "progress.h"

namespace korvel {

// A box turned into scan pixels.
struct Crop {
  std::uint64_t top = 0;
  std::uint64_t bottom = 0;
  std::uint64_t left = 0;
  std::uint64_t right = 0;
  std::uint64_t h = 0;
  std::uint64_t w = 0;
  float angle = 0.0f;
};

// Exact, case-sensitive; any other text selects "quorix3".
EngineId parse_engine_id(std::string_view text);
const char *engine_id_text(EngineId engine);

// [left, top, right, bottom, angle] in fractions of the scan, ordered,
// clamped and rounded to pixels; missing values count as 0.
Crop box_to_crop(const std::vector<double> &box, std::uint64_t h, std::uint64_t w);

// What `pf_frame` needs of the cut of the frames.
struct FrameCut {
  std::shared_ptr<const CutResult> result;  // kept with the placement for later calls
  RollInput input;                          // the roll input the cut made
  std::vector<std::uint64_t> frame_widths;  // per frame: end − start along the ribbon
  std::vector<std::int32_t> rotations;      // per frame, degrees
  std::optional<MappedRibbon> ribbon;       // the cut's own mapping of the file it wrote, if it kept one
};

// Cuts the frames of the scans with the crops; progress fractions 0..1. The
// last argument is the folder of raws.
using FrameCutter = std::function<FrameCut(const RollSettings &, const std::vector<Scan> &,
                                           const std::vector<Crop> &, const Progress &,
                                           const std::filesystem::path &)>;

// The cut of a folder of raws into the work folder's ribbon.
FrameCut cut_frames_from_raws(const RollSettings &settings, const std::vector<Scan> &scans,
                              const std::vector<Crop> &crops, const Progress &progress,
                              const std::filesystem::path &roll_folder);

// `pf_frame`.
Json place_frames(const char *boxes_json, const char *engine_id, ProgressCallback progress);
// The same with the cut of the frames given.
Json place_frames_with(const char *boxes_json, const char *engine_id, const Progress &progress,
                       const FrameCutter &cut);

// The roll input for the listed frames of a snapshot's placement, with an
// engine (`pf_frame` and `pf_set_engine` list all frames, `pf_export` the
// chosen ones).
RollInput make_roll_input(const RollSnapshot &snapshot, std::span<const std::size_t> frames, EngineId engine);

// The "engines" list of the `pf_frame` reply.
Json engines_reply(const RollSettings &settings);

}  // namespace korvel
