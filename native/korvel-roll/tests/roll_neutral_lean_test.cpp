// Subject-failure suppression: a frame full of one colour keeps the roll's
// neutral, within a small lean, while frames on the roll's neutral line keep
// their colour; a frame's density correction keeps its share of the
// departure from the roll's median.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "roll_neutral_lean.h"

namespace korvel {
namespace {

using Balance = std::array<float, 3>;

// A film whose neutral leans with the density level: at level L the neutral
// colour is (-150, 40, 110) + L × (0.05, 0, -0.05), as unequal layer contrasts
// give.
Balance neutral_at(float level) {
  return {level - 150.0f + 0.05f * level, level + 40.0f, level + 110.0f - 0.05f * level};
}

float mean_of(const Balance &b) { return (b[0] + b[1] + b[2]) / 3.0f; }

// How far a balance's colour lies from the film's neutral at `level`, the
// level of the frame's content (its balance before the roll's share).
float off_neutral(const Balance &b, float level) {
  const Balance n = neutral_at(level);
  const float m = mean_of(b), nm = mean_of(n);
  float sum = 0.0f;
  for (std::size_t k = 0; k < 3; ++k) sum += std::pow((b[k] - m) - (n[k] - nm), 2.0f);
  return std::sqrt(sum);
}

// A roll of neutral frames at levels spread over some four stops, with the
// frames at `subject` indices cast by `cast` (their content's colour taken off).
std::vector<Balance> roll_with_subjects(const std::vector<std::size_t> &subject, const Balance &cast) {
  std::vector<Balance> roll;
  for (int i = 0; i < 12; ++i) roll.push_back(neutral_at(-600.0f + 60.0f * static_cast<float>(i)));
  for (std::size_t i : subject)
    for (std::size_t k = 0; k < 3; ++k) roll[i][k] += cast[k];
  return roll;
}

TEST(RollNeutralLean, SubjectFramesKeepTheRollsNeutralWithinTheLean) {
  const struct Case {
    const char *name;
    std::vector<std::size_t> subject;
    Balance cast;
  } cases[] = {
      {"sunset", {2}, {120, 0, -120}},
      {"sky and foliage", {3, 8}, {-90, -10, 100}},
      {"foliage", {5}, {60, -140, 80}},
      {"a third of the roll", {1, 4, 7, 10}, {100, 0, -100}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Balance> roll = roll_with_subjects(c.subject, c.cast);
    const std::vector<Balance> leaned = lean_to_roll_neutral(roll);
    ASSERT_EQ(leaned.size(), roll.size());
    for (std::size_t i = 0; i < roll.size(); ++i) {
      SCOPED_TRACE(i);
      // The density: the median frame's (levels -600 + 60 i, median -270)
      // plus the share of the frame's departure from it.
      EXPECT_NEAR(mean_of(leaned[i]), -270.0f + kLevelShare * (mean_of(roll[i]) + 270.0f), 0.01f);
      // The subjects still weigh a little in the fit: a few units of bias.
      EXPECT_LE(off_neutral(leaned[i], mean_of(roll[i])), kNeutralLean + 5.0f);
    }
  }
}

TEST(RollNeutralLean, FramesOnTheNeutralAndSmallLeansKeepTheirColour) {
  std::vector<Balance> roll = roll_with_subjects({6}, {8, 0, -8});  // a lean smaller than the limit
  const std::vector<Balance> leaned = lean_to_roll_neutral(roll);
  for (std::size_t i = 0; i < roll.size(); ++i)
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_NEAR(leaned[i][k] - mean_of(leaned[i]), roll[i][k] - mean_of(roll[i]), 1.0f) << i << " " << k;
}

TEST(RollNeutralLean, AFrameAtTheRollsMedianLevelKeepsItsDensity) {
  // Levels -300, -200, -100, 0, 100: the median is -100.
  std::vector<Balance> roll;
  for (int i = 0; i < 5; ++i) roll.push_back(neutral_at(-300.0f + 100.0f * static_cast<float>(i)));
  const std::vector<Balance> leaned = lean_to_roll_neutral(roll);
  EXPECT_NEAR(mean_of(leaned[2]), -100.0f, 0.01f);
  EXPECT_NEAR(mean_of(leaned[0]), -100.0f - 200.0f * kLevelShare, 0.01f);
  EXPECT_NEAR(mean_of(leaned[4]), -100.0f + 200.0f * kLevelShare, 0.01f);
}

// A film of unequal layers as the roll's near-neutral samples show it: its
// greys at working values centre + t / gain, which the gains about the pivot
// bring to one value on every channel.
const RollNeutral kFilm{{1.18f, 0.95f, 0.91f}, {900.0f, 780.0f, 700.0f}};
constexpr float kPivot = 500.0f;

// The offsets that render the film's greys at level `k`.
Balance film_neutral_at(float k) {
  Balance b{};
  for (std::size_t c = 0; c < 3; ++c) b[c] = (k - kPivot) / kFilm.gain[c] + kPivot - kFilm.centre[c];
  return b;
}

// The worst channel spread of the film's greys, over their levels, once a
// frame's offsets and the layer gains about the pivot have been applied.
float grey_spread(const Balance &offsets) {
  const GainOffset b = with_layer_gains(offsets, LayerGains{kFilm.gain, {kPivot, kPivot, kPivot}});
  float worst = 0.0f;
  for (float t = -400.0f; t <= 400.0f; t += 100.0f) {
    std::array<float, 3> out{};
    for (std::size_t c = 0; c < 3; ++c) out[c] = b.gain[c] * (kFilm.centre[c] + t / kFilm.gain[c]) + b.offset[c];
    worst = std::max(worst, *std::max_element(out.begin(), out.end()) - *std::min_element(out.begin(), out.end()));
  }
  return worst;
}

TEST(RollNeutralLean, FramesOfTheFilmRenderNeutralGreysWhereverTheSceneBalanceLeftThem) {
  // Neutral scenes whose scene balance lies 15 to 25 units off the film's
  // neutral, all to one side, and two subject frames cast far off it: a
  // line through the balances keeps the common miss and takes the slope the
  // frames happen to give.
  std::vector<Balance> roll;
  for (int i = 0; i < 10; ++i) {
    Balance b = film_neutral_at(300.0f + 40.0f * static_cast<float>(i));
    const float miss = 15.0f + static_cast<float>(i % 3) * 5.0f;
    b[0] -= miss, b[2] += miss;
    roll.push_back(b);
  }
  for (std::size_t k = 0; k < 3; ++k) roll[2][k] += Balance{120, 0, -120}[k], roll[7][k] += Balance{-60, 140, -80}[k];

  const std::vector<Balance> leaned = lean_to_film_neutral(roll, kFilm, kPivot, {});
  ASSERT_EQ(leaned.size(), roll.size());
  // The levels rise with i (the casts add nothing to them): the median lies
  // between the fifth and the sixth.
  const float median = (mean_of(roll[4]) + mean_of(roll[5])) / 2.0f;
  for (std::size_t i = 0; i < roll.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(mean_of(leaned[i]), median + kLevelShare * (mean_of(roll[i]) - median), 0.01f);
    // Off the line by at most the lean, which the largest gain scales up.
    EXPECT_LE(grey_spread(leaned[i]), 2.0f * kFilm.gain[0] * kFilmNeutralLean);
    EXPECT_GT(grey_spread(roll[i]), 2.0f * kFilm.gain[0] * kFilmNeutralLean);
  }
  // A frame on the film's neutral keeps its colour, whatever its level.
  std::vector<Balance> on_line = roll;
  on_line[4] = film_neutral_at(333.0f);
  EXPECT_LE(grey_spread(lean_to_film_neutral(on_line, kFilm, kPivot, {})[4]), 0.01f);
}

// A frame of the film whose tones are its greys from level `low` to `high`,
// as working values before any balance.
FrameSamples film_frame(float low, float high) {
  FrameSamples s;
  for (float t = low; t <= high; t += 10.0f)
    for (std::size_t c = 0; c < 3; ++c) s[c].push_back(kFilm.centre[c] + t / kFilm.gain[c]);
  return s;
}

// The offsets with which a balance of offsets alone makes the film's grey of
// level `t` neutral at `level`; its other greys it cannot.
Balance offsets_alone(float t, float level) {
  Balance b{};
  for (std::size_t c = 0; c < 3; ++c) b[c] = level - (kFilm.centre[c] + t / kFilm.gain[c]);
  return b;
}

TEST(RollNeutralLean, AFilmOfUnequalLayersRendersNeutralGreysAtEveryLevel) {
  // Neutral frames over some three stops, each balanced by offsets alone on
  // its middle grey, at levels a little off the pivot: the scene balance's
  // aim and the roll's middle tone do not meet.
  const struct Case {
    const char *name;
    std::array<float, 10> off_pivot;
  } cases[] = {
      {"all below the pivot", {-60, -75, -50, -90, -65, -55, -80, -70, -45, -100}},
      {"all above the pivot", {40, 55, 30, 60, 45, 50, 35, 25, 65, 40}},
      {"either side", {-120, 90, -30, 60, 0, -80, 110, -10, 40, -60}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Balance> roll;
    std::vector<FrameSamples> samples;
    for (std::size_t i = 0; i < c.off_pivot.size(); ++i) {
      const float middle = -150.0f + 30.0f * static_cast<float>(i);
      roll.push_back(offsets_alone(middle, kPivot + c.off_pivot[i]));
      samples.push_back(film_frame(middle - 300.0f, middle + 300.0f));
    }
    const std::vector<Balance> leaned = lean_to_film_neutral(roll, kFilm, kPivot, samples);
    ASSERT_EQ(leaned.size(), roll.size());
    std::vector<float> levels;
    for (const Balance &b : roll) levels.push_back(mean_of(b));
    std::sort(levels.begin(), levels.end());
    const float median = (levels[4] + levels[5]) / 2.0f;
    for (std::size_t i = 0; i < roll.size(); ++i) {
      SCOPED_TRACE(i);
      // The level keeps its share; only the colour moves.
      EXPECT_NEAR(mean_of(leaned[i]), median + kLevelShare * (mean_of(roll[i]) - median), 0.01f);
      EXPECT_LE(grey_spread(leaned[i]), 0.05f);
    }
  }
}

// The level of the film's grey that sits at `level` after the offsets `b`.
float grey_at(float level, const Balance &b) {
  float centre = 0.0f, inverse = 0.0f;
  for (std::size_t c = 0; c < 3; ++c) centre += kFilm.centre[c] / 3.0f, inverse += 1.0f / kFilm.gain[c] / 3.0f;
  return (level - mean_of(b) - centre) / inverse;
}

TEST(RollNeutralLean, ACastBeyondWhatTheFramesTonesExplainStillLeansWithinTheLimit) {
  // One frame's colour lies along the line's slope as its offsets would if
  // they had made a grey neutral 300 below the pivot, but its tones all lie
  // 100 to 200 above the pivot after them: a cast of the frame, which leans
  // it by the limit and no further. The others are balanced on their middle
  // greys at 150 above the pivot, within their tones.
  std::vector<Balance> roll;
  std::vector<FrameSamples> samples;
  for (int i = 0; i < 6; ++i) {
    const float middle = -100.0f + 40.0f * static_cast<float>(i);
    roll.push_back(offsets_alone(middle, kPivot + 150.0f));
    samples.push_back(film_frame(middle - 50.0f, middle + 50.0f));
  }
  float inverse = 0.0f;
  for (float g : kFilm.gain) inverse += 1.0f / g / 3.0f;
  roll[3] = film_neutral_at(kPivot + 130.0f);
  for (std::size_t c = 0; c < 3; ++c) roll[3][c] += 300.0f * (1.0f / kFilm.gain[c] / inverse - 1.0f);
  samples[3] = film_frame(grey_at(kPivot + 100.0f, roll[3]), grey_at(kPivot + 200.0f, roll[3]));
  ASSERT_GT(grey_spread(roll[3]), 4.0f * kFilm.gain[0] * kFilmNeutralLean);

  const std::vector<Balance> leaned = lean_to_film_neutral(roll, kFilm, kPivot, samples);
  EXPECT_GT(grey_spread(leaned[3]), 0.5f * kFilm.gain[0] * kFilmNeutralLean);
  EXPECT_LE(grey_spread(leaned[3]), 2.0f * kFilm.gain[0] * kFilmNeutralLean);
  for (std::size_t i : {0, 1, 2, 4, 5}) EXPECT_LE(grey_spread(leaned[i]), 0.05f) << i;
}

// A line through a short roll's balances could be any frame's colour: such
// a roll keeps its balances there. The film's neutral comes from the
// samples, so a roll of two frames, or one, leans to it as a long roll does.
TEST(RollNeutralLean, ShortRollsKeepTheirBalancesButLeanToTheFilmsNeutral) {
  const std::vector<Balance> roll = {neutral_at(0), {300, 0, -300}, neutral_at(-200), neutral_at(100)};
  ASSERT_LT(roll.size(), kNeutralLeanFrames);
  EXPECT_EQ(lean_to_roll_neutral(roll), roll);
  EXPECT_TRUE(lean_to_roll_neutral({}).empty());
  EXPECT_TRUE(lean_to_film_neutral({}, kFilm, kPivot, {}).empty());
  for (const std::size_t frames : {1u, 2u}) {
    SCOPED_TRACE(frames);
    std::vector<Balance> short_roll;
    for (std::size_t i = 0; i < frames; ++i) {
      Balance b = film_neutral_at(400.0f + 50.0f * static_cast<float>(i));
      b[0] -= 30.0f, b[2] += 30.0f;  // the scene balance's miss
      short_roll.push_back(b);
    }
    const std::vector<Balance> leaned = lean_to_film_neutral(short_roll, kFilm, kPivot, {});
    ASSERT_EQ(leaned.size(), frames);
    for (std::size_t i = 0; i < frames; ++i) {
      EXPECT_GT(grey_spread(short_roll[i]), 2.0f * kFilm.gain[0] * kFilmNeutralLean);
      EXPECT_LE(grey_spread(leaned[i]), 2.0f * kFilm.gain[0] * kFilmNeutralLean);
    }
  }
}

}  // namespace
}  // namespace korvel
