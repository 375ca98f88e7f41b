// `pf_frame`: the confirmed boxes become the roll's frames.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "json_writer.h"
#include "korvel_invert.h"
#include "open_state.h"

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

Json place_frames(const char *boxes_json, const char *engine_id, ProgressCallback progress);

}  // namespace korvel
