// Subject-failure suppression of the scene balance. The balance takes each
// frame's colour off by the average of its content, so a frame full of one
// colour (a sunset, a sky, foliage) gets the opposite cast, and it takes each
// frame's level all the way to the aim, so a dark scene comes out grey. A
// film's neutral axis and its exposure level are common to the roll: the
// roll's neutral is fitted through the frames' colour balances against their
// density level, weighed so that frames far off it count little, and each
// frame's colour balance may lean from that neutral by at most `kNeutralLean`
// working units; each frame's density shift keeps `kLevelShare` of its
// departure from the roll's median shift.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace korvel {

// Colour residuals (working units) at which a frame weighs half in the fit.
inline constexpr float kNeutralFitScale = 30.0f;
// The most a frame's colour balance may lean away from the roll's neutral.
inline constexpr float kNeutralLean = 20.0f;
// The share of a frame's own level correction, about the roll's median.
inline constexpr float kLevelShare = 0.8f;
// Rolls shorter than this keep their balances: a line through fewer frames
// cannot tell a frame of one colour from the roll's neutral.
inline constexpr std::size_t kNeutralLeanFrames = 5;

// The balances (red, green, blue offsets per frame) with each frame's colour
// (its offsets less their mean) brought within `kNeutralLean` of the roll's
// neutral line and its density (the mean) brought `1 - kLevelShare` of the
// way to the roll's median density.
std::vector<std::array<float, 3>> lean_to_roll_neutral(const std::vector<std::array<float, 3>> &balances);

}  // namespace korvel
