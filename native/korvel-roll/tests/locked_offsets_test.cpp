// The colour lock on a film whose layers differ in contrast: each frame
// keeps its level and takes the film's neutral at that level plus the
// colour the roll's frames share, so that its greys stay neutral; one cast
// for every frame would leave a frame off the roll's mean level cast.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "cut_roll.h"
#include "locked_offsets.h"

namespace korvel {
namespace {

using Offsets = std::array<float, 3>;

const LayerGains kUnequalLayers{{1.15f, 1.0f, 0.88f}, {1800.0f, 1800.0f, 1800.0f}};
const Offsets kFilmCentre{1700.0f, 1750.0f, 1820.0f};  // the film's neutral before the gains
const Offsets kRollLight{6.0f, 0.0f, -6.0f};           // the light's colour, shared by the roll

// The offsets under which the film's greys render neutral at level `k`
// (a grey v_c = centre_c + t / g_c comes out t + k on every channel).
Offsets grey_neutral_offsets(float k) {
  Offsets o{};
  for (std::size_t c = 0; c < 3; ++c)
    o[c] = (k - kUnequalLayers.pivot[c]) / kUnequalLayers.gain[c] + kUnequalLayers.pivot[c] - kFilmCentre[c];
  return o;
}

Offsets added(Offsets a, const Offsets &b) {
  for (std::size_t c = 0; c < 3; ++c) a[c] += b[c];
  return a;
}

float level_of(const Offsets &o) { return (o[0] + o[1] + o[2]) / 3.0f; }

TEST(LockedOffsets, EveryFrameTakesTheFilmsNeutralAtItsOwnLevelAndTheRollsLight) {
  // Frames a stop under, at and a stop over the roll's exposure, each
  // leaning a little of its own about the light's colour.
  const float levels[] = {1500.0f, 1800.0f, 2100.0f};
  const Offsets own[] = {{2, -1, -1}, {-1, 2, -1}, {-1, -1, 2}};
  RollAnalysis analysis;
  for (std::size_t i = 0; i < 3; ++i)
    analysis.balance.push_back(added(added(grey_neutral_offsets(levels[i]), kRollLight), own[i]));
  const Offsets cast = *average_cast_of(analysis);
  const std::optional<float> level = average_level_of(analysis);
  ASSERT_TRUE(level.has_value());

  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Offsets &b = analysis.balance[i];
    const Offsets locked = locked_offsets(b, cast, level, &kUnequalLayers);
    const Offsets expected = added(grey_neutral_offsets(levels[i]), kRollLight);
    for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(locked[c], expected[c], 1e-3f) << c;
    EXPECT_NEAR(level_of(locked), level_of(b), 1e-3f);  // the frame's level is its own
    // One cast for all misses the frames off the roll's mean level by tens
    // of working units.
    if (i != 1) {
      EXPECT_GT(std::abs(level_of(b) + cast[0] - expected[0]), 20.0f);
    }
  }
}

// Where the roll's colour cannot be placed along a neutral line (no level,
// no gains, or gains all alike) every frame takes the one cast.
TEST(LockedOffsets, WithoutANeutralLineEveryFrameTakesTheOneCast) {
  const Offsets b{1530.0f, 1480.0f, 1410.0f}, cast{25.0f, -3.0f, -22.0f};
  const float m = (b[0] + b[1] + b[2]) / 3.0f;
  const LayerGains even{{1.0f, 1.0f, 1.0f}, {1800.0f, 1790.0f, 1810.0f}};
  const struct Case {
    const char *name;
    std::optional<float> level;
    const LayerGains *layers;
  } cases[] = {
      {"no level", std::nullopt, &kUnequalLayers}, {"no gains", 1800.0f, nullptr}, {"even gains", 1800.0f, &even}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const Offsets locked = locked_offsets(b, cast, c.level, c.layers);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(locked[k], m + cast[k]) << k;
  }
}

}  // namespace
}  // namespace korvel
