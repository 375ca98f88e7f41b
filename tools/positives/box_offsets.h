// How far a proposed frame box lies from the true frame of a synthetic raw,
// side by side, in pixels of the raw.
#pragma once

#include <array>
#include <nlohmann/json.hpp>

namespace korvel::measure {

// Each side's distance into the true frame: positive where the box lies
// inside it, negative where it reaches out over the film around it.
struct BoxOffsets {
  double left = 0, right = 0, top = 0, bottom = 0;
  std::array<double, 4> sides() const { return {left, right, top, bottom}; }
};

// `truth_frame` as truth.json holds it (the frame in the straight strip,
// turned by its angle about the raw's centre); `box` as pf_open replies it
// (left, top, right and bottom in fractions of the raw, then the angle: the
// box's centre is where the turned frame's centre lies, its sides those of
// the straight frame). Both are compared upright, about the true centre.
BoxOffsets box_offsets(const nlohmann::json &truth_frame, const nlohmann::json &box);

}  // namespace korvel::measure
