// Subject-failure suppression of the scene balance. The balance takes each
// frame's colour off by the average of its content, so a frame full of one
// colour (a sunset, a sky, foliage) gets the opposite cast, and it takes each
// frame's level all the way to the aim, so a dark scene comes out grey. A
// film's neutral axis and its exposure level are common to the roll: each
// frame's colour balance may lean from the roll's neutral by a few working
// units only, and each frame's density shift keeps `kLevelShare` of its
// departure from the roll's median shift. The roll's neutral is the film's
// as its near-neutral samples show it, or, without them, a line fitted
// through the frames' colour balances against their density level, weighed
// so that frames far off it count little.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "fallback_balance.h"

namespace korvel {

// Colour residuals (working units) at which a frame weighs half in the fit.
inline constexpr float kNeutralFitScale = 30.0f;
// The most a frame's colour balance may lean away from the roll's neutral.
inline constexpr float kNeutralLean = 20.0f;
// The most a frame's colour balance may lean away from the film's neutral
// when the roll's samples show it (tuned on the tuning rolls of the
// synthetic scene set: 0 to 30 gave worst neutral-scene grey chroma .032,
// .028, .036, .049, .071 at 0, 8, 14, 20, 30, subject scenes .034 to .076).
inline constexpr float kFilmNeutralLean = 8.0f;
// The share of a frame's own level correction, about the roll's median.
inline constexpr float kLevelShare = 0.8f;
// Rolls shorter than this keep their balances when they lean to a line
// through their balances: a line through fewer frames cannot tell a frame of
// one colour from the roll's neutral. The film's neutral that the samples
// show needs no such count: even one frame's greys and near-greys crowd
// there (`roll_neutral`), and a scene balance left alone leans a short roll's
// neutral scenes by .05 to .2.
inline constexpr std::size_t kNeutralLeanFrames = 5;

// The balances (red, green, blue offsets per frame) with each frame's colour
// (its offsets less their mean) brought within `kNeutralLean` of the roll's
// neutral line and its density (the mean) brought `1 - kLevelShare` of the
// way to the roll's median density.
std::vector<std::array<float, 3>> lean_to_roll_neutral(const std::vector<std::array<float, 3>> &balances);

// The same lean about the film's neutral that the roll's near-neutral
// samples show (`roll_neutral`), when the layer gains follow the balances
// and turn about `pivot`, one level for every channel: a frame renders
// neutral greys at every level only with offsets on that neutral's line,
// o_c(K) = (K - pivot) / gain_c + pivot - centre_c for the level K it is
// rendered at, so each frame's colour is the line's at its density after the
// roll's share and leans from it by its own departure from the line at its
// density before, at most `kFilmNeutralLean`. A line through the balances
// themselves would miss it: the scene balance of a neutral scene lies some
// 10 to 30 units off the film's neutral, most frames of a roll to one side.
//
// Much of that miss comes from the layers' unequal contrasts, not from the
// frame: the scene balance makes a grey neutral with offsets alone, and
// under offsets alone the film's greys are neutral at one level only.
// Offsets that make them neutral at level A leave, under the gains about
// the pivot, a cast of (pivot - A) × the line's slope on every grey, the
// larger the more the layers differ. So the part of a frame's departure
// along the line's slope is first taken as the level its scene balance read
// its grey at, as far as that level lies within the frame's own tones
// (`samples`, one per balance and before any: between their darkest and
// lightest level after the frame's offsets), and only the rest leans it.
std::vector<std::array<float, 3>> lean_to_film_neutral(const std::vector<std::array<float, 3>> &balances,
                                                       const RollNeutral &neutral, float pivot,
                                                       std::span<const FrameSamples> samples);

}  // namespace korvel
