// The frames of one roll are all of one size: one film format, shot from
// one place. A frame whose box the search cut short (a dense or thin part of
// the picture that reads like the film's surround) or let run into the film
// base is given the roll's common frame size instead, where its box lay.
#pragma once

#include <vector>

#include "raw_folder.h"

namespace korvel {

// How far a box may differ from the roll's common frame size, across or
// down, as a share of that size, and still be taken as found.
inline constexpr double kFrameSizeTolerance = 0.03;

// The roll's common frame size is the median of its searched boxes' sizes
// along the pictures' longer and shorter sides, as shares of those sides,
// when at least three boxes were searched and at least half of them lie
// within the tolerance of it. Every searched box that differs from it by more
// than the tolerance along a side takes the common size along that side,
// centred where the box was and moved inside the picture. Boxes that were
// not searched (a scanner's DNG, which is its frame) and rolls without a
// common size are left as they are. Returns the indices of the scans whose
// box changed.
std::vector<std::size_t> fit_to_common_frame_size(std::vector<Scan> &scans);

}  // namespace korvel
