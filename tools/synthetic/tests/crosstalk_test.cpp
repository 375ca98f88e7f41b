// A film whose camera sees some of every dye layer in each channel: without
// crosstalk the raws are those of a film whose channels see their own layer
// alone; with it, greys stay on one straight line of densities (the film's
// grey line) and a colour's channel densities are the layers' mixed as the
// matrix says.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "dng.h"
#include "scene_set.h"

namespace korvel::synthetic {
namespace {

SetFrame frame_of(const char *scene) { return {scene_named(scene), 0, 0.3}; }

// Each channel's density above the base as the sensor sees it, with the
// share a camera's red sees (seen_density) divided out.
std::array<double, 3> seen_densities(const FilmStrip &strip, const Rgb &scene) {
  const Rgb light = negative_light(strip, scene);
  std::array<double, 3> d{};
  for (int c = 0; c < 3; ++c) d[c] = std::log10(strip.base[c] / light[c]) / strip.seen_density[c];
  return d;
}

TEST(Crosstalk, NoneAndTheIdentityGiveTheSameRaws) {
  for (RawKind kind : {RawKind::camera, RawKind::linear}) {
    FilmStrip plain = set_strip(stock_named("stock_b"), frame_of("sunset"), 160, 100, kind);
    FilmStrip identity = plain;
    identity.crosstalk = Crosstalk{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    EXPECT_FALSE(plain.crosstalk.has_value());
    EXPECT_EQ(kind == RawKind::camera ? cfa_dng(plain) : linear_dng(plain),
              kind == RawKind::camera ? cfa_dng(identity) : linear_dng(identity));
  }
}

TEST(Crosstalk, EveryStockHasOneWithinTheRangeCamerasShow) {
  double most = 0;
  for (const FilmStock &plain : film_stocks()) {
    SCOPED_TRACE(plain.name);
    EXPECT_FALSE(plain.crosstalk.has_value());
    const FilmStock x = stock_named(plain.name + "_x");
    EXPECT_EQ(x.name, plain.name + "_x");
    ASSERT_TRUE(x.crosstalk.has_value());
    EXPECT_EQ(x.gamma, plain.gamma);
    EXPECT_EQ(x.mask_density, plain.mask_density);
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) {
        const double v = (*x.crosstalk)[r][k];
        if (r == k) {
          EXPECT_EQ(v, 1.0);
        } else {
          EXPECT_TRUE(v >= 0.0 && v <= 0.35) << r << "," << k << ": " << v;
          most = std::max(most, v);
        }
      }
  }
  EXPECT_GE(most, 0.28);
  EXPECT_THROW(stock_named("stock_z_x"), std::invalid_argument);
}

TEST(Crosstalk, AGreyStaysOnTheFilmsGreyLine) {
  for (RawKind kind : {RawKind::camera, RawKind::linear}) {
    const FilmStrip strip = set_strip(stock_named("stock_c_x"), frame_of("neutral_gradient"), 160, 100, kind);
    ASSERT_TRUE(strip.crosstalk.has_value());
    const std::array<double, 3> a = seen_densities(strip, {0.03f, 0.03f, 0.03f});
    const std::array<double, 3> b = seen_densities(strip, {0.60f, 0.60f, 0.60f});
    auto off_line = [&](const std::array<double, 3> &p) {
      // The distance of p from the line through a and b.
      const std::array<double, 3> u = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
      const std::array<double, 3> cross = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
      return std::hypot(cross[0], cross[1], cross[2]) / std::hypot(u[0], u[1], u[2]);
    };
    for (float level : {0.01f, 0.18f, 0.9f}) EXPECT_LT(off_line(seen_densities(strip, {level, level, level})), 1e-5) << level;
    EXPECT_GT(off_line(seen_densities(strip, {0.45f, 0.05f, 0.05f})), 0.1);
  }
}

TEST(Crosstalk, AColoursChannelDensitiesMixAsTheMatrixSays) {
  const FilmStock stock = stock_named("stock_a_x");
  for (RawKind kind : {RawKind::camera, RawKind::linear}) {
    SCOPED_TRACE(kind == RawKind::camera ? "camera" : "scanner");
    const FilmStrip mixed = set_strip(stock, frame_of("neutral_gradient"), 160, 100, kind);
    FilmStrip alone = mixed;
    alone.crosstalk.reset();
    const Crosstalk m = kind == RawKind::camera ? *stock.crosstalk : scanner_crosstalk(*stock.crosstalk);
    EXPECT_EQ(*mixed.crosstalk, m);
    for (const Rgb &colour : {Rgb{0.45f, 0.05f, 0.05f}, Rgb{0.07f, 0.35f, 0.08f}, Rgb{0.05f, 0.08f, 0.40f}}) {
      const std::array<double, 3> layers = seen_densities(alone, colour), seen = seen_densities(mixed, colour);
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(seen[c], m[c][0] * layers[0] + m[c][1] * layers[1] + m[c][2] * layers[2], 2e-6) << c;
      // And back: the inversion undoes the mixing.
      const Rgb back = positive_from_light(mixed, negative_light(mixed, colour));
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(back[c], colour[c], 2e-4 * colour[c]) << c;
    }
  }
  // A scanner's narrow bands see a quarter of the camera's share of the other layers.
  EXPECT_FLOAT_EQ(scanner_crosstalk(*stock.crosstalk)[2][1], 0.25f * (*stock.crosstalk)[2][1]);
}

TEST(Crosstalk, EveryRollHasACrosstalkFormThatTheTruthRecords) {
  const SetRoll plain = set_roll_named("tune_a"), x = set_roll_named("tune_a_x");
  EXPECT_EQ(x.name, "tune_a_x");
  ASSERT_EQ(x.frames.size(), plain.frames.size());
  for (std::size_t i = 0; i < x.frames.size(); ++i) EXPECT_EQ(x.frames[i].scene.name, plain.frames[i].scene.name);
  EXPECT_THROW(set_roll_named("no_such_roll_x"), std::invalid_argument);

  SetRoll one = x;
  one.frames.resize(1);
  const FilmStrip strip = set_strip(one.film, one.frames[0], 160, 100, one.kind);
  const nlohmann::json truth = nlohmann::json::parse(set_truth_json(one, {"roll_01.dng"}, {strip}));
  EXPECT_EQ(truth["stock"], "stock_a_x");
  EXPECT_NEAR(truth["crosstalk"][2][1].get<double>(), 0.28, 1e-6);
  EXPECT_NEAR(truth["frames"][0]["film"]["crosstalk"][1][0].get<double>(), 0.14, 1e-6);
  SetRoll clean = plain;
  clean.frames.resize(1);
  const nlohmann::json none = nlohmann::json::parse(
      set_truth_json(clean, {"roll_01.dng"}, {set_strip(clean.film, clean.frames[0], 160, 100, clean.kind)}));
  EXPECT_EQ(none["crosstalk"], nlohmann::json::parse("[[1,0,0],[0,1,0],[0,0,1]]"));
}

TEST(Crosstalk, AMatrixWithoutAnInverseIsRefused) {
  EXPECT_THROW(unmix({{{1, 1, 0}, {1, 1, 0}, {0, 0, 1}}}, {0.1, 0.2, 0.3}), std::invalid_argument);
}

}  // namespace
}  // namespace korvel::synthetic
