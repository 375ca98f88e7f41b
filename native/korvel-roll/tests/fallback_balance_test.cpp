// The fallback balance of a roll rendered without the scene balance: greys
// come out neutral whatever the film's layers, mask and backlight do, the
// roll's middle tone lands on mid grey, and a misexposed frame is brought
// most of the way back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <array>
#include <vector>

#include "fallback_balance.h"
#include "density.h"
#include "pixel_maps.h"
#include "stats.h"

namespace korvel {
namespace {

// A cube that renders each working value as itself: mid grey sits at 0.46
// of the scale.
ColourCube identity_cube() {
  ColourCube cube;
  cube.points = 2;
  for (int r = 0; r < 2; ++r)
    for (int g = 0; g < 2; ++g)
      for (int b = 0; b < 2; ++b) cube.values.insert(cube.values.end(), {float(r), float(g), float(b)});
  return cube;
}

// A film whose layers differ in contrast and base: a scene exposure e (in
// working units) reads base[c] + gamma[c] × e in channel c.
struct Film {
  std::array<float, 3> base{300, 700, 1100};
  std::array<float, 3> gamma{1.2f, 1.0f, 0.8f};
};

// A frame of a grey scene whose exposures run evenly over [low, low + 1000),
// each channel offset by `lean` (a frame full of one colour).
FrameSamples grey_frame(const Film &film, float low, std::array<float, 3> lean = {}) {
  FrameSamples f;
  for (int i = 0; i < 400; ++i)
    for (std::size_t c = 0; c < 3; ++c) f[c].push_back(film.base[c] + film.gamma[c] * (low + 2.5f * i) + lean[c]);
  return f;
}

// A low-key scene exposed as `grey_frame(film, 1000)` is: nine tenths of the
// frame in its darkest third, the rest its light tones, as light as that
// frame's lightest tenth.
FrameSamples low_key_frame(const Film &film) {
  FrameSamples dark;
  for (int i = 0; i < 400; ++i) {
    const float e = i < 360 ? 1000.0f + 0.9f * static_cast<float>(i) : 1900.0f + 2.5f * static_cast<float>(i - 360);
    for (std::size_t c = 0; c < 3; ++c) dark[c].push_back(film.base[c] + film.gamma[c] * e);
  }
  return dark;
}

float balanced(const GainOffset &b, std::size_t c, float v) { return b.gain[c] * v + b.offset[c]; }

TEST(FallbackBalance, MidGreyIsTheWorkingValueTheCubeRendersAtItsLuma) {
  EXPECT_NEAR(working_value_of_luma(identity_cube(), kFallbackMidGrey), kFallbackMidGrey * 4095.0f, 0.5f);
  EXPECT_NEAR(working_value_of_luma(identity_cube(), 0.0f), 0.0f, 0.5f);
  EXPECT_NEAR(working_value_of_luma(identity_cube(), 2.0f), 4095.0f, 0.5f);  // never reached: the top
}

TEST(FallbackBalance, GreysComeOutNeutralAndTheRollsMiddleAtMidGrey) {
  const Film film;
  // Three frames exposed alike, one 300 working units over, one 300 under,
  // three times over: a roll long enough to read its own usual key.
  std::vector<float> lows;
  while (lows.size() < kFallbackKeyFrames) lows.insert(lows.end(), {1000, 1000, 1000, 1300, 700});
  std::vector<FrameSamples> frames;
  for (float low : lows) frames.push_back(grey_frame(film, low));
  const std::vector<GainOffset> balances = fallback_balances(frames, GainOffset{}, identity_cube());
  ASSERT_EQ(balances.size(), frames.size());
  const float mid = working_value_of_luma(identity_cube(), kFallbackMidGrey);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    // Every exposure of the scene, in every channel, the same.
    for (float e : {900.0f, 1500.0f, 2200.0f}) {
      const float red = balanced(balances[i], 0, film.base[0] + film.gamma[0] * e);
      for (std::size_t c = 1; c < 3; ++c)
        EXPECT_NEAR(balanced(balances[i], c, film.base[c] + film.gamma[c] * e), red, 0.5f) << "exposure " << e;
    }
    // The frame's middle (its median exposure) at mid grey, but for the part
    // of its departure from the roll that the level does not take back.
    const float departure = lows[i] - 1000.0f;
    const float median_exposure = lows[i] + 2.5f * 199.5f;
    const float middle = balanced(balances[i], 1, film.base[1] + film.gamma[1] * median_exposure);
    EXPECT_NEAR(middle, mid + (1.0f - kFallbackFrameShare) * departure, 1.0f);
  }
}

TEST(FallbackBalance, AFrameFullOfOneColourNeitherLeansTheRollNorLosesItsColour) {
  const Film film;
  std::vector<FrameSamples> frames = {grey_frame(film, 1000), grey_frame(film, 1000), grey_frame(film, 1000),
                                      grey_frame(film, 1000, {400, 0, -200})};
  const std::vector<GainOffset> balances = fallback_balances(frames, GainOffset{}, identity_cube());
  const float e = 1500.0f;
  const float red = balanced(balances[0], 0, film.base[0] + film.gamma[0] * e);
  EXPECT_NEAR(balanced(balances[0], 1, film.base[1] + film.gamma[1] * e), red, 0.5f);
  EXPECT_NEAR(balanced(balances[0], 2, film.base[2] + film.gamma[2] * e), red, 0.5f);
  // The coloured frame keeps red above blue.
  const float subject_red = balanced(balances[3], 0, film.base[0] + film.gamma[0] * e + 400);
  const float subject_blue = balanced(balances[3], 2, film.base[2] + film.gamma[2] * e - 200);
  EXPECT_GT(subject_red - subject_blue, 300.0f);
}

// Frames whose greys share them with a slightly green subject: the median
// of the frames' medians leans green; reading the roll's neutral again from
// its near-neutral samples takes at least a quarter of that lean off the
// greys (here about a third: the subject's lean widens the green spread a
// little, which smears the two near-neutral clusters into each other).
TEST(FallbackBalance, TheRollsNeutralIsReadAgainFromItsNearNeutralSamples) {
  Film film;
  film.gamma = {1.0f, 1.0f, 1.0f};  // layers alike: the neutral alone is at stake
  std::vector<FrameSamples> frames;
  for (int i = 0; i < 5; ++i) {
    FrameSamples f = grey_frame(film, 1000);
    const FrameSamples leaf = grey_frame(film, 1000, {-8, 16, -8});
    for (std::size_t c = 0; c < 3; ++c)  // 45 % of every frame a little green
      for (std::size_t j = 0; j < f[c].size(); ++j)
        if (j % 20 < 9) f[c][j] = leaf[c][j];
    frames.push_back(f);
  }
  // The grey at the frames' middle exposure, as the frames' medians alone
  // would balance it (every frame alike, so the roll's median is a frame's).
  const float e = 1000.0f + 2.5f * 199.5f;
  std::array<float, 3> unrefined{};
  for (std::size_t c = 0; c < 3; ++c)
    unrefined[c] = film.base[c] + film.gamma[c] * e - median(std::vector<float>(frames[0][c]));
  const auto spread = [](const std::array<float, 3> &v) {
    return std::max({v[0], v[1], v[2]}) - std::min({v[0], v[1], v[2]});
  };
  ASSERT_GT(spread(unrefined), 10.0f);

  const std::vector<GainOffset> balances = fallback_balances(frames, GainOffset{}, identity_cube());
  std::array<float, 3> refined{};
  for (std::size_t c = 0; c < 3; ++c) refined[c] = balanced(balances[0], c, film.base[c] + film.gamma[c] * e);
  EXPECT_LT(spread(refined), 0.75f * spread(unrefined)) << refined[0] << " " << refined[1] << " " << refined[2];
}

// A roll of a few coloured scenes, each frame's greys beside its own colour:
// two reddish frames, two bluish ones and one grey. Each channel's median of
// the frames' medians comes from another frame, so together they put the
// neutral in a green none of the frames holds, about 100 working units from
// every grey and beyond the near-neutral reads. The samples crowd at the
// film's neutral, where every frame's greys meet: found there, the greys of
// every frame come out neutral (within a unit or two; from the medians alone
// they were 70 to 170 apart, green above the others).
TEST(FallbackBalance, ARollOfColouredScenesFindsItsNeutralWhereItsGreysMeet) {
  Film film;
  film.gamma = {1.0f, 1.0f, 1.0f};
  const auto frame = [&](std::array<float, 3> lean) {
    FrameSamples f = grey_frame(film, 1000);
    for (int copy = 0; copy < 2; ++copy) {
      const FrameSamples coloured = grey_frame(film, 1000, lean);
      for (std::size_t c = 0; c < 3; ++c) f[c].insert(f[c].end(), coloured[c].begin(), coloured[c].end());
    }
    return f;
  };
  const std::array<float, 3> red{300, -150, -150}, blue{-150, -150, 300}, grey{};
  const std::vector<FrameSamples> frames = {frame(red), frame(blue), frame(grey), frame(red), frame(blue)};
  const std::vector<GainOffset> balances = fallback_balances(frames, GainOffset{}, identity_cube());
  ASSERT_EQ(balances.size(), frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i)
    for (float e : {1200.0f, 2000.0f}) {
      std::array<float, 3> v{};
      for (std::size_t c = 0; c < 3; ++c) v[c] = balanced(balances[i], c, film.base[c] + film.gamma[c] * e);
      EXPECT_LT(std::max({v[0], v[1], v[2]}) - std::min({v[0], v[1], v[2]}), 2.0f)
          << "frame " << i << " exposure " << e << ": " << v[0] << " " << v[1] << " " << v[2];
    }
}

// A lone frame, seven tenths of it one subject colour over a narrow band of
// levels (a sunset, a sky) and three grey patches at three levels: its
// samples crowd in the subject's colour, and without the film base that
// crowd is taken as neutral and every grey is cast. With the base, the
// greys show the film's ratios of height above it at all three levels,
// the subject other ratios (far off, or as near as a sky's, over fewer
// levels), and the greys come out neutral; also where fog lifts the frame
// off the bare base, so that the greys' ratios drift with their level (by
// 0.03 here); and on a film whose camera sees some of every dye, its green
// and blue channels the other layers' contrasts on top of their own, so that
// the greys' red lies 0.3 below even.
TEST(RollNeutral, ALoneFrameOfOneColourFindsItsGreysFromTheFilmBase) {
  Film film;
  const std::array<float, 3> greys{800.0f, 1300.0f, 2100.0f};
  const auto at = [&](std::size_t c, float e, const std::array<float, 3> &fog) {
    return film.base[c] + fog[c] + film.gamma[c] * e;
  };
  const auto lone_frame = [&](std::array<float, 3> lean, std::array<float, 3> fog) {
    FrameSamples f;
    const auto add = [&](float e, std::array<float, 3> offset, int i) {
      const float grain = (i % 3 == 0 ? 2.0f : i % 3 == 1 ? -2.0f : 0.0f);
      for (std::size_t c = 0; c < 3; ++c) f[c].push_back(at(c, e, fog) + offset[c] + grain);
    };
    for (int i = 0; i < 2800; ++i) add(1400.0f + 0.07f * static_cast<float>(i), lean, i);
    for (float e : greys)
      for (int i = 0; i < 400; ++i) add(e, {}, i);
    return f;
  };
  const auto worst_grey_spread = [&](const RollNeutral &n, const std::array<float, 3> &fog) {
    float worst = 0.0f;
    for (float e : greys) {
      std::array<float, 3> x{};
      for (std::size_t c = 0; c < 3; ++c) x[c] = n.gain[c] * (at(c, e, fog) - n.centre[c]);
      worst = std::max(worst, std::max({x[0], x[1], x[2]}) - std::min({x[0], x[1], x[2]}));
    }
    return worst;
  };
  struct Case {
    std::array<float, 3> lean, fog, gamma;
  };
  const std::vector<Case> cases = {{{350, 0, -300}, {}, {1.1f, 1.0f, 0.9f}},
                                   {{-100, 30, 100}, {}, {1.1f, 1.0f, 0.9f}},
                                   {{350, 0, -300}, {40, -20, -20}, {1.1f, 1.0f, 0.9f}},
                                   {{350, 0, -300}, {}, {0.7f, 1.12f, 1.18f}}};
  for (const Case &frame : cases) {
    SCOPED_TRACE(std::to_string(frame.lean[0]) + " lean, " + std::to_string(frame.fog[0]) + " fog, " +
                 std::to_string(frame.gamma[0]) + " red contrast");
    film.gamma = frame.gamma;
    const std::vector<FrameSamples> frames = {lone_frame(frame.lean, frame.fog)};
    const FilmBase base{film.base, frames};
    EXPECT_GT(worst_grey_spread(roll_neutral(frames), frame.fog), 60.0f);
    EXPECT_LT(worst_grey_spread(roll_neutral(frames, &base), frame.fog), 4.0f);
  }
}

// A film whose layers differ by a tenth either side of green, no fog, and
// the frames of a roll on it: samples at an exposure e, each channel
// offset by a lean and by e times a tint, with a little grain; the greys'
// heights above the base share the ratios 0.1 / -0.1.
struct TintedRoll {
  Film film{{300, 700, 1100}, {1.1f, 1.0f, 0.9f}};
  std::array<float, 3> greys{800.0f, 1300.0f, 2100.0f};
  std::vector<FrameSamples> frames;

  float at(std::size_t c, float e) const { return film.base[c] + film.gamma[c] * e; }
  void add(FrameSamples &f, float e, int i, std::array<float, 3> tint, std::array<float, 3> lean = {}) const {
    const float grain = (i % 3 == 0 ? 2.0f : i % 3 == 1 ? -2.0f : 0.0f);
    for (std::size_t c = 0; c < 3; ++c) f[c].push_back(at(c, e) + tint[c] * e + lean[c] + grain);
  }
  // A frame of foliage (its ratios beyond any film's greys') with a few
  // greys at each of the three levels.
  FrameSamples foliage_with_greys() const {
    FrameSamples f;
    for (int i = 0; i < 1500; ++i) add(f, 1000.0f + 0.67f * static_cast<float>(i), i, {-0.5f, 0.4f, -0.5f});
    for (float e : greys)
      for (int i = 0; i < 60; ++i) add(f, e, i, {});
    return f;
  }
  // Each grey after the roll's neutral, within `most` of neutral.
  void expect_neutral_greys(float most) const {
    const FilmBase base{film.base, frames};
    const RollNeutral neutral = roll_neutral(frames, &base);
    for (float e : greys) {
      std::array<float, 3> x{};
      for (std::size_t c = 0; c < 3; ++c) x[c] = neutral.gain[c] * (at(c, e) - neutral.centre[c]);
      EXPECT_LT(std::max({x[0], x[1], x[2]}) - std::min({x[0], x[1], x[2]}), most)
          << "grey at " << e << ": " << x[0] << " " << x[1] << " " << x[2];
    }
  }
};

// A roll of nature pictures: twelve frames of foliage, each with a few
// greys at three levels, and four frames whole in a warm colour near
// neutral (sand, pale wood in shade), two of them exposed further over than
// the other two. The warm frames' heights above the base lie in ratios 0.05
// from the greys', and their samples outnumber the greys' four to one over
// a spread of levels half as wide: counted sample by sample they are the
// roll's crowd, and every grey comes out cast. Weighed by frame, the greys
// of the twelve frames give the film's line, and every grey comes out
// neutral, the warm colour some 50 working units off it at its levels left
// out of the gains as the greys' near-neutral reach leaves it.
TEST(RollNeutral, ARollOfWarmPicturesKeepsItsNeutralAtItsGreys) {
  TintedRoll roll;
  for (int k = 0; k < 12; ++k) roll.frames.push_back(roll.foliage_with_greys());
  for (float low : {800.0f, 800.0f, 1200.0f, 1200.0f}) {
    FrameSamples f;
    for (int i = 0; i < 2000; ++i) roll.add(f, low + 0.2f * static_cast<float>(i), i, {0.05f, 0.0f, -0.05f});
    roll.frames.push_back(std::move(f));
  }
  roll.expect_neutral_greys(4.0f);
}

// A short roll of three frames, each with a few greys at three levels
// beside foliage, one of them also a quarter whole in a light aqua
// background at one level (a water drop's), its heights' ratios 0.016 from
// the greys' and some 40 working units off their line. Fitted sample by
// sample the background's thousands of samples tilt the greys' line
// towards it; fitted to the frames' bands of level it is one point among
// the greys' nine, and every grey comes out neutral.
TEST(RollNeutral, ABackgroundNearTheGreysAtOneLevelDoesNotTiltTheirLine) {
  TintedRoll roll;
  for (int k = 0; k < 3; ++k) {
    FrameSamples f = roll.foliage_with_greys();
    if (k == 1)
      for (int i = 0; i < 2000; ++i) roll.add(f, 2550.0f + 0.05f * static_cast<float>(i), i, {}, {-45, 0, 35});
    roll.frames.push_back(std::move(f));
  }
  roll.expect_neutral_greys(4.0f);
}

// Frames whose coloured half runs from cyan to red as it gets lighter (a
// sunset's sky over its foreground): red's overall spread is wider than the
// film's red layer makes it, so gains that even out the spreads would tilt every
// grey. The greys of the roll, at all their levels, show the layers'
// contrasts alone: fitted to them, the gains keep the greys neutral from
// the darkest to the lightest (within 20 units, a third of what the spreads
// leave: the coloured half passes near neutral about its middle and leans
// the fit a little).
TEST(FallbackBalance, TheLayerGainsFollowTheRollsGreysNotItsColours) {
  const Film film;
  std::vector<FrameSamples> frames;
  for (float low : {800.0f, 1000.0f, 1200.0f}) {
    FrameSamples f = grey_frame(film, low);
    for (int i = 0; i < 400; ++i) {
      const float e = low + 2.5f * static_cast<float>(i);
      const std::array<float, 3> lean{0.4f * (e - low - 500.0f), 0.0f, 0.0f};
      for (std::size_t c = 0; c < 3; ++c) f[c].push_back(film.base[c] + film.gamma[c] * e + lean[c]);
    }
    frames.push_back(f);
  }
  const std::vector<GainOffset> balances = fallback_balances(frames, GainOffset{}, identity_cube());
  const auto spread = [&](const GainOffset &b, float e) {
    std::array<float, 3> v{};
    for (std::size_t c = 0; c < 3; ++c) v[c] = balanced(b, c, film.base[c] + film.gamma[c] * e);
    return std::max({v[0], v[1], v[2]}) - std::min({v[0], v[1], v[2]});
  };
  for (std::size_t i = 0; i < balances.size(); ++i)
    for (float e : {850.0f, 1400.0f, 2100.0f}) EXPECT_LT(spread(balances[i], e), 20.0f) << "frame " << i << " exposure " << e;
}

// A low-key scene beside frames of ordinary ones, all exposed alike: its
// middle tones lie far below theirs, its light tones where theirs are. Its
// greys come out where the other frames put the same exposure, not lifted
// toward mid grey by most of its darkness.
TEST(FallbackBalance, ALowKeySceneKeepsTheRollsExposure) {
  const Film film;
  std::vector<FrameSamples> frames = {grey_frame(film, 1000), grey_frame(film, 1000), grey_frame(film, 1000),
                                      low_key_frame(film)};
  const std::vector<GainOffset> balances = fallback_balances(frames, GainOffset{}, identity_cube());
  const float e = 1500.0f;
  const float ordinary = balanced(balances[0], 1, film.base[1] + film.gamma[1] * e);
  const float low_key = balanced(balances[3], 1, film.base[1] + film.gamma[1] * e);
  // Its median lies some 330 units under the others': without the light
  // tones the level would take back the frame's share of that, some 300;
  // read nine tenths from them, it lifts the scene by under a tenth of it
  // (a quarter, as the exposure was once read, lifted it by 66).
  EXPECT_LT(std::abs(low_key - ordinary), 45.0f) << low_key << " against " << ordinary;
}

// A roll of two ordinary frames, two low-key scenes exposed as they are and
// three ordinary frames a stop or so under: the median frame by its middle
// tone is an under-exposed one, by its exposure a low-key one. The roll's
// middle is read as a frame at the roll's exposure with the roll's usual
// key, so the ordinary frames print their middles near mid grey, not lifted
// by the distance between those two frames (some 240 units).
TEST(FallbackBalance, ARollOfManyDarkFramesKeepsItsOrdinaryFramesAtMidGrey) {
  const Film film;
  const FrameSamples dark = low_key_frame(film), ordinary = grey_frame(film, 1000), under = grey_frame(film, 700);
  struct Case {
    std::vector<FrameSamples> frames;
    std::vector<std::size_t> ordinary;
    float tolerance;
  };
  // Seven frames, many under-exposed; and five, three of them low-key, whose
  // own median key is a low-key scene's, which took the two ordinary frames
  // some 200 units light: a short roll reads its key as if a dozen frames
  // were there and the rest ordinary (within the 85 or so units between the
  // usual key and this test's ordinary frames' own).
  const std::vector<Case> cases = {{{ordinary, ordinary, dark, dark, under, under, under}, {0, 1}, 60.0f},
                                   {{ordinary, dark, ordinary, dark, dark}, {0, 2}, 100.0f}};
  const float mid = working_value_of_luma(identity_cube(), kFallbackMidGrey);
  const float median_exposure = 1000.0f + 2.5f * 199.5f;
  for (const Case &roll : cases) {
    SCOPED_TRACE(std::to_string(roll.frames.size()) + " frames");
    const std::vector<GainOffset> balances = fallback_balances(roll.frames, GainOffset{}, identity_cube());
    for (std::size_t i : roll.ordinary) {
      const float middle = balanced(balances[i], 1, film.base[1] + film.gamma[1] * median_exposure);
      EXPECT_NEAR(middle, mid, roll.tolerance) << "frame " << i;
    }
  }
}

// A roll of one frame has no other frames to read its usual key from: it is
// read as if the rest of a short roll were ordinary scenes. A lone low-key
// frame then keeps its darkness, its greys where a lone ordinary frame of
// the same exposure puts them (within the 35 or so units that the tenth of
// its darker middle in its exposure reads), instead of its middle going to
// mid grey: 320 units up, its 18 % grey near white.
TEST(FallbackBalance, ALoneLowKeyFrameKeepsItsKey) {
  const Film film;
  const auto lone = [](const FrameSamples &f) {
    const std::vector<GainOffset> balances = fallback_balances(std::vector<FrameSamples>{f}, GainOffset{}, identity_cube());
    return balances.at(0);
  };
  const float e = 1500.0f, grey = film.base[1] + film.gamma[1] * e;
  const float ordinary = balanced(lone(grey_frame(film, 1000)), 1, grey);
  const float low_key = balanced(lone(low_key_frame(film)), 1, grey);
  EXPECT_LT(std::abs(low_key - ordinary), 50.0f) << low_key << " against " << ordinary;
}

// A roll with its film base reads its usual key from how high its frames'
// light tones lie above the base: the film's contrast times their
// exposure, which the lightest tones of most scenes share. A scene is a
// list of exposures above the base (working units) and the share of the
// frame each range covers; every ordinary scene's lightest tones reach
// 2500, and its 18 % grey lies at 1900. Rolls of five ordinary frames and
// one dark scene (a night: nineteen twentieths in the toe, its lamps where
// the others' lightest tones are), their ordinary scenes either patch-like
// (tones evenly from 1000) or photographs (three fifths of the frame under
// 1400, their middles some 450 units lower), on the film and on one of 1.3
// times its contrast (a camera that sees every dye reads a film steeper).
// Each roll prints its ordinary frames' grey near mid grey and the dark
// scene's grey near theirs. Read as on a roll without a base (the key from
// the frames' middles, this short roll's padded as if its other frames were
// ordinary; the light tones at the 95 % point), the ordinary frames' grey
// missed mid grey by up to 280 units, and the night, its 95 % point among
// its dark tones, printed some 1400 units lighter than they.
using RangeScene = std::vector<std::pair<std::array<float, 2>, float>>;
FrameSamples range_scene_frame(const Film &film, const RangeScene &scene) {
  FrameSamples f;
  for (const auto &[range, share] : scene) {
    const int n = static_cast<int>(share * 4000.0f);
    for (int i = 0; i < n; ++i) {
      const float e = range[0] + (range[1] - range[0]) * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
      for (std::size_t c = 0; c < 3; ++c) f[c].push_back(film.base[c] + film.gamma[c] * e);
    }
  }
  return f;
}

TEST(FallbackBalance, ARollsGreyFollowsItsFilmsContrastNotItsScenesKey) {
  using Scene = RangeScene;
  const Scene patches = {{{1000, 2500}, 1.0f}};
  const Scene photograph = {{{800, 1400}, 0.6f}, {{1400, 2500}, 0.4f}};
  const Scene night = {{{200, 800}, 0.95f}, {{2300, 2500}, 0.05f}};
  const auto frame_of = range_scene_frame;
  const float mid = working_value_of_luma(identity_cube(), kFallbackMidGrey);
  for (const Scene *ordinary : {&patches, &photograph})
    for (float contrast : {1.0f, 1.3f}) {
      SCOPED_TRACE(std::string(ordinary == &patches ? "patch scenes" : "photographs") + ", contrast " +
                   std::to_string(contrast));
      Film film;
      for (float &g : film.gamma) g *= contrast;
      std::vector<FrameSamples> frames(5, frame_of(film, *ordinary));
      frames.push_back(frame_of(film, night));
      const FilmBase base{film.base, frames};
      const std::vector<GainOffset> balances = fallback_balances(frames, GainOffset{}, identity_cube(), &base);
      const float grey = film.base[1] + film.gamma[1] * 1900.0f;
      const float ordinary_grey = balanced(balances[0], 1, grey), night_grey = balanced(balances[5], 1, grey);
      EXPECT_NEAR(ordinary_grey, mid, 60.0f);
      // The night's exposure reads a tenth of its middle, which lies some
      // 800 units under the photographs' and 1250 under the patch scenes'
      // (1.3 times that on the steeper film): its level takes back nine
      // tenths of that tenth, up to 150 units.
      EXPECT_NEAR(night_grey, ordinary_grey, 180.0f);
    }
}

// A night sky's black lies as far under its stars as the scene puts it,
// whatever the exposure: on a roll of five ordinary photographs (as above)
// and a night whose sky (nine tenths of the frame) lies ever blacker under
// the same stars, the night's balance stays the same, on the film and on one
// of 1.3 times its contrast, and its grey within 60 units of the ordinary
// frames'. Read where it lies, its middle lifted the night by a tenth of its
// depth: 66 units over the ordinary frames' grey, 85 and 101 for the
// blacker skies, on the film as it is.
TEST(FallbackBalance, ANightsBlackSkyDoesNotSetItsLevel) {
  const RangeScene photograph = {{{800, 1400}, 0.6f}, {{1400, 2500}, 0.4f}};
  const std::array<float, 2> skies[] = {{200, 800}, {100, 500}, {0, 250}};
  for (float contrast : {1.0f, 1.3f}) {
    SCOPED_TRACE(::testing::Message() << "contrast " << contrast);
    Film film;
    for (float &g : film.gamma) g *= contrast;
    const float grey = film.base[1] + film.gamma[1] * 1900.0f;
    std::vector<float> night_greys;
    for (const auto &sky : skies) {
      std::vector<FrameSamples> frames(5, range_scene_frame(film, photograph));
      frames.push_back(range_scene_frame(film, {{sky, 0.9f}, {{2300, 2500}, 0.1f}}));
      const FilmBase base{film.base, frames};
      const std::vector<GainOffset> balances = fallback_balances(frames, GainOffset{}, identity_cube(), &base);
      night_greys.push_back(balanced(balances[5], 1, grey));
      EXPECT_NEAR(night_greys.back(), balanced(balances[0], 1, grey), 60.0f) << "sky " << sky[0] << " to " << sky[1];
    }
    for (float night : night_greys) EXPECT_NEAR(night, night_greys[0], 1.0f);
  }
}

// The fallback balance reads the frames before any balance and takes the
// place of the framing step's fixed balance, which stands in only for a
// roll whose frames gave no samples.
TEST(FallbackBalance, TheFixedBalanceStandsInOnlyForARollWithoutSamples) {
  const Film film;
  GainOffset fixed;
  fixed.gain = {0.9f, 1.1f, 1.0f};
  fixed.offset = {50, -40, 10};
  const std::vector<FrameSamples> frames(3, grey_frame(film, 1000));
  const std::vector<GainOffset> balances = fallback_balances(frames, fixed, identity_cube());
  EXPECT_EQ(balances, fallback_balances(frames, GainOffset{}, identity_cube()));
  const float e = 1200.0f;
  const float red = balanced(balances[0], 0, film.base[0] + film.gamma[0] * e);
  for (std::size_t c = 1; c < 3; ++c) EXPECT_NEAR(balanced(balances[0], c, film.base[c] + film.gamma[c] * e), red, 0.5f);

  const std::vector<FrameSamples> unsampled(2);
  EXPECT_EQ(fallback_balances(unsampled, fixed, identity_cube()), std::vector<GainOffset>(2, fixed));
}

// A scene balance of offsets alone puts each frame's middle grey at the aim
// in every channel, but the film's layers differ in contrast: the layer
// gains turn each channel about that point so that every grey is neutral.
TEST(LayerGains, EvenTheLayersAboutWhereTheBalancePutsTheGreys) {
  const Film film;
  const std::vector<float> lows = {1000, 1000, 1300, 700};
  std::vector<FrameSamples> frames;
  std::vector<std::array<float, 3>> offsets;
  const float median_step = 2.5f * 199.5f;  // a frame's median exposure above its lowest
  for (float low : lows) {
    frames.push_back(grey_frame(film, low));
    std::array<float, 3> o{};
    for (std::size_t c = 0; c < 3; ++c) o[c] = 1800.0f - (film.base[c] + film.gamma[c] * (low + median_step));
    offsets.push_back(o);
  }
  const LayerGains layers = layer_gains_about(frames, offsets);
  for (std::size_t c = 0; c < 3; ++c) {
    EXPECT_NEAR(layers.pivot[c], 1800.0f, 0.5f);
    EXPECT_NEAR(layers.gain[c], 1.0f / film.gamma[c], 0.01f);  // the mean contrast is 1
  }
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    const GainOffset b = with_layer_gains(offsets[i], layers);
    for (float e : {lows[i], lows[i] + median_step, lows[i] + 1000.0f}) {
      const float red = balanced(b, 0, film.base[0] + film.gamma[0] * e);
      for (std::size_t c = 1; c < 3; ++c)
        EXPECT_NEAR(balanced(b, c, film.base[c] + film.gamma[c] * e), red, 0.5f) << "exposure " << e;
    }
    EXPECT_NEAR(balanced(b, 1, film.base[1] + film.gamma[1] * (lows[i] + median_step)), 1800.0f, 0.5f);
  }
}

// The layer gains read a frame as its rows carry it: through the roll's
// channel curves first, then the balance.
TEST(FrameSamples, GoThroughTheChannelCurvesBeforeTheBalance) {
  Array3<std::uint16_t> frame(40, 60, 3);
  for (std::size_t i = 0; i < frame.samples.size(); ++i) frame.samples[i] = static_cast<std::uint16_t>(3000 + 7 * i);
  const DensityTable table = density_table();
  const ColourPolynomial p = default_colour_polynomial();
  // Red raised by 100 and green halved; blue as it was.
  ChannelCurves curves(3 * kCurveLength);
  for (std::size_t i = 0; i < kCurveLength; ++i) {
    curves[i] = static_cast<std::uint16_t>(std::min<std::size_t>(i + 100, 4095));
    curves[kCurveLength + i] = static_cast<std::uint16_t>(i / 2);
    curves[2 * kCurveLength + i] = static_cast<std::uint16_t>(i);
  }
  const GainOffset balance{{1.0f, 1.0f, 2.0f}, {5.0f, 0.0f, -10.0f}};
  const FrameSamples plain = frame_samples(std::as_const(frame).view(), p, table, GainOffset{});
  const FrameSamples through = frame_samples(std::as_const(frame).view(), p, table, balance, &curves);
  ASSERT_FALSE(plain[0].empty());
  ASSERT_EQ(through[0].size(), plain[0].size());
  for (std::size_t i = 0; i < plain[0].size(); ++i) {
    EXPECT_NEAR(through[0][i], plain[0][i] + 100.0f + 5.0f, 0.01f);
    EXPECT_NEAR(through[1][i], plain[1][i] / 2.0f, 0.51f);  // the curve's entries are whole numbers
    EXPECT_NEAR(through[2][i], 2.0f * plain[2][i] - 10.0f, 0.01f);
  }
  // The samples without the curves, from the same reading of the pixels, are
  // the plain reading's to the bit, and the curved ones are as before.
  FrameSamples bare;
  const FrameSamples both = frame_samples(std::as_const(frame).view(), p, table, GainOffset{}, &curves, &bare);
  EXPECT_EQ(bare, plain);
  EXPECT_EQ(both, frame_samples(std::as_const(frame).view(), p, table, GainOffset{}, &curves));
  EXPECT_NE(both, plain);
}

TEST(FrameSamples, EachIsItsPixelsWorkingValuesWhateverTheLayout) {
  // A frame of one colour: every sample is that pixel's working values to
  // the bit (colours that clip at both ends of the scale among them).
  const DensityTable table = density_table();
  const ColourPolynomial p = default_colour_polynomial();
  for (const std::array<std::uint16_t, 3> colour :
       {std::array<std::uint16_t, 3>{4100, 2300, 1200}, {65535, 0, 30000}, {1, 60000, 7}}) {
    Array3<std::uint16_t> frame(50, 70, 3);
    for (std::size_t i = 0; i < frame.samples.size(); ++i) frame.samples[i] = colour[i % 3];
    const std::array<float, 3> expected = scan_to_working(colour, p, table);
    const FrameSamples samples = frame_samples(std::as_const(frame).view(), p, table, GainOffset{});
    ASSERT_FALSE(samples[0].empty());
    for (std::size_t c = 0; c < 3; ++c)
      for (float v : samples[c]) ASSERT_EQ(v, expected[c]) << "channel " << c;
  }
  // A grainy frame read in another layout (channel planes, one after the
  // other) gives the same samples as the frame's own.
  const Array3<std::uint16_t> frame = [] {
    Array3<std::uint16_t> f(61, 83, 3);
    std::mt19937 draw(3);
    for (auto &v : f.samples) v = static_cast<std::uint16_t>(2000 + draw() % 9000);
    return f;
  }();
  std::vector<std::uint16_t> planes(frame.samples.size());
  const std::size_t pixels = frame.rows * frame.columns;
  for (std::size_t i = 0; i < pixels; ++i)
    for (std::size_t c = 0; c < 3; ++c) planes[c * pixels + i] = frame.samples[i * 3 + c];
  const auto planar = ImageOf<const std::uint16_t>::borrow(planes.data(), frame.rows, frame.columns, 3,
                                                           static_cast<std::ptrdiff_t>(frame.columns), 1,
                                                           static_cast<std::ptrdiff_t>(pixels));
  EXPECT_EQ(frame_samples(planar, p, table, GainOffset{}), frame_samples(frame.view(), p, table, GainOffset{}));
}

// A camera's frame of a dense negative, in scan counts: a ramp across the
// columns from `low` to `high` (a high-key scene's light tones lie at the low
// counts), with grain of up to ± `grain` counts per pixel and channel, drawn
// from `seed`; blue, the densest layer, carries the most counts' worth of it
// relative to its light.
Array3<std::uint16_t> grainy_frame(std::size_t rows, std::size_t columns, std::array<float, 3> low,
                                   std::array<float, 3> high, int grain, std::uint32_t seed) {
  Array3<std::uint16_t> frame(rows, columns, 3);
  std::mt19937 draw(seed);
  for (std::size_t y = 0; y < rows; ++y)
    for (std::size_t x = 0; x < columns; ++x)
      for (std::size_t c = 0; c < 3; ++c) {
        const float t = static_cast<float>(x) / static_cast<float>(columns - 1);
        const int noise = grain == 0 ? 0 : static_cast<int>(draw() % (2u * grain + 1)) - grain;
        const float v = low[c] + t * (high[c] - low[c]) + static_cast<float>(noise);
        frame.samples[(y * columns + x) * 3 + c] = static_cast<std::uint16_t>(std::clamp(v, 0.0f, 65535.0f));
      }
  return frame;
}

FrameSamples samples_of(const Array3<std::uint16_t> &frame) {
  return frame_samples(std::as_const(frame).view(), default_colour_polynomial(), density_table(), GainOffset{});
}

constexpr std::array<float, 3> kLightLow{2500, 1400, 800}, kLightHigh{9000, 5000, 2600};

// A pixel's working values, as the frame's rows convert it.
std::array<float, 3> working_at(const Array3<std::uint16_t> &frame, std::size_t y, std::size_t x) {
  static const DensityTable table = density_table();
  static const ColourPolynomial polynomial = default_colour_polynomial();
  const std::uint16_t *p = frame.samples.data() + (y * frame.columns + x) * 3;
  return scan_to_working(std::span(p, 3), polynomial, table);
}

// Each sample reads the picture at its place, not the grain of one pixel:
// a grainy frame's samples lie far nearer the grainless frame's than its
// pixels lie to theirs, and its percentiles stay where the grainless
// frame's are, whatever the draw; a frame so small that its cells are a
// pixel or two reads its grain down as far.
TEST(FrameSamples, FollowThePictureNotItsGrain) {
  for (const auto &[rows, columns] : {std::pair<std::size_t, std::size_t>{300, 900}, {100, 300}, {120, 200}}) {
    const Array3<std::uint16_t> clean_frame = grainy_frame(rows, columns, kLightLow, kLightHigh, 0, 0);
    const FrameSamples clean = samples_of(clean_frame);
    for (std::uint32_t seed : {1u, 2u}) {
      SCOPED_TRACE(::testing::Message() << rows << " x " << columns << " seed " << seed);
      const Array3<std::uint16_t> frame = grainy_frame(rows, columns, kLightLow, kLightHigh, 150, seed);
      // The grain of one pixel, per channel, over the frame's middle.
      const std::size_t top = rows / 10, left = columns / 10;
      const double count = static_cast<double>((rows - 2 * top) * (columns - 2 * left));
      std::array<double, 3> pixel_grain{};
      for (std::size_t y = top; y < rows - top; ++y)
        for (std::size_t x = left; x < columns - left; ++x) {
          const std::array<float, 3> g = working_at(frame, y, x), w = working_at(clean_frame, y, x);
          for (std::size_t c = 0; c < 3; ++c) pixel_grain[c] += std::abs(g[c] - w[c]) / count;
        }
      const FrameSamples grainy = samples_of(frame);
      ASSERT_EQ(grainy[0].size(), clean[0].size());
      for (std::size_t c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        ASSERT_GT(pixel_grain[c], 4.0);  // the grain is there to be read away
        double deviation = 0.0;
        for (std::size_t i = 0; i < clean[c].size(); ++i) deviation += std::abs(grainy[c][i] - clean[c][i]);
        deviation /= static_cast<double>(clean[c].size());
        EXPECT_LT(deviation, 0.2 * pixel_grain[c]);
        if (rows * columns < 100000) continue;  // too few blocks for stable percentiles
        for (double p : {kSpreadLow, 50.0, kSpreadHigh, kFallbackLightPercentile})
          EXPECT_NEAR(percentile(grainy[c], p), percentile(clean[c], p), 8.0) << "percentile " << p;
      }
    }
  }
}

// Without grain the samples keep what a frame's statistics need: about 160
// along the longer side, each the working value of the picture at its place,
// so that their percentiles are the frame's middle's own (within two
// pixels' step of the ramp: the samples' places lie inside its ends); a flat frame gives
// its one value everywhere, the last cells cut short included.
TEST(FrameSamples, AGrainlessFrameKeepsItsStatistics) {
  const Array3<std::uint16_t> ramp = grainy_frame(300, 900, kLightLow, kLightHigh, 0, 0);
  const FrameSamples samples = samples_of(ramp);
  EXPECT_EQ(samples[0].size(), 60u * 180u);  // a 240 × 720 middle in cells of 4
  std::array<std::vector<float>, 3> every;
  for (std::size_t y = 30; y < 270; ++y)
    for (std::size_t x = 90; x < 810; ++x) {
      const std::array<float, 3> w = working_at(ramp, y, x);
      for (std::size_t c = 0; c < 3; ++c) every[c].push_back(w[c]);
    }
  for (std::size_t c = 0; c < 3; ++c)
    for (double p : {kSpreadLow, 50.0, kSpreadHigh, kFallbackLightPercentile})
      EXPECT_NEAR(percentile(samples[c], p), percentile(every[c], p), 2.0) << "channel " << c << " percentile " << p;

  // A middle of 40 × 1601 pixels: cells of 10, the last column of cells one
  // pixel wide.
  const Array3<std::uint16_t> flat = grainy_frame(50, 2001, {6000, 3000, 1500}, {6000, 3000, 1500}, 0, 0);
  const FrameSamples flat_samples = samples_of(flat);
  ASSERT_EQ(flat_samples[0].size(), 4u * 161u);
  const std::array<float, 3> value = working_at(flat, 0, 0);
  for (std::size_t c = 0; c < 3; ++c)
    for (float v : flat_samples[c]) ASSERT_EQ(v, value[c]) << "channel " << c;

  // No middle, or fewer than three channels: no samples.
  for (const auto &[rows, columns, channels] : {std::array<std::size_t, 3>{0, 10, 3}, {10, 0, 3}, {10, 10, 1}}) {
    Array3<std::uint16_t> frame(rows, columns, channels);
    const FrameSamples none =
        frame_samples(std::as_const(frame).view(), default_colour_polynomial(), density_table(), GainOffset{});
    EXPECT_TRUE(none[0].empty() && none[1].empty() && none[2].empty()) << rows << " x " << columns << " x " << channels;
  }
}

TEST(FallbackBalance, NoFramesNoBalances) {
  EXPECT_TRUE(fallback_balances({}, GainOffset{}, identity_cube()).empty());
}

}  // namespace
}  // namespace korvel
