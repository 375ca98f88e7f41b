// Where a cast could enter a roll of colour negatives: a film whose layers
// differ in contrast (gammas 0.70, 0.62, 0.55) and carry fog, photographed
// with nothing but greys, followed through the balance steps one at a time,
// as a film scanner's raws and as a camera's (through the ribbon's camera
// shaping).
// Each step keeps the greys neutral as far as it promises to, so that a
// change that breaks neutrality is caught at its step and not only in the
// finished picture.
//
// Neutral here means the three working values of a grey within
// kNeutralWorking of each other. The finished picture may show a channel
// spread of 0.06 of full scale on a grey of a neutral scene, some 53 working
// units at mid grey (where a stop is about 150 units and 0.17 of the
// output); one step gets three quarters of that.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "balance.h"
#include "colour.h"
#include "cut_roll.h"
#include "density.h"
#include "engines.h"
#include "npy.h"
#include "oem_paths.h"
#include "pixel_maps.h"
#include "progress.h"
#include "quorix24_engine.h"
#include "ribbon.h"
#include "sba_stage.h"
#include "scene_set.h"
#include "stats.h"
#include "tcdfs_stage.h"
#include "temp_dir.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
namespace syn = korvel::synthetic;
using testing::TempDir;

const fs::path kAssets = KORVEL_ASSETS_DIR;

constexpr float kNeutralWorking = 40.0f;
// The framing step balances the strip at half strength.
constexpr float kFramingStrength = 0.5f;

// A frame: 300 rows along the film, 450 across; the grey's reflectance rises
// evenly in log from 3 % to 90 % across, in squares a little lighter and
// darker than that, about one of the scene balance's cells wide, so the
// frame has the texture its neutral-axis fit reads.
constexpr std::size_t kAlong = 300, kAcross = 450;
constexpr std::size_t kSquare = 25;
constexpr float kLeastGrey = 0.03f, kMostGrey = 0.60f;
constexpr int kStops[] = {0, 1, -1};

float grey_at(std::size_t y, std::size_t x) {
  const float ramp = 0.03f * std::pow(30.0f, static_cast<float>(x) / static_cast<float>(kAcross - 1));
  return ramp * ((x / kSquare + y / kSquare) % 2 != 0 ? 1.6f : 0.625f);
}

float spread(const std::array<float, 3> &v) { return std::max({v[0], v[1], v[2]}) - std::min({v[0], v[1], v[2]}); }

class GreySteps : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_.resources_dir = resources_.path();
    settings_.work_dir = work_.path();
    settings_.raw_folder = true;
    settings_.falloff = false;
    settings_.nra = false;
    settings_.sba = false;
    fs::create_directories(resources_ / "profiles");
    for (const char *name : {"rpd.pf", "rpd_24.pf"}) fs::copy_file(kAssets / "profiles" / name, resources_ / "profiles" / name);

    make_ribbon(syn::RawKind::linear);
    colour_.polynomial = quorix24_polynomial();
    colour_.density = density_table();
  }

  // The frames one after the other along the ribbon, as the raws of the film
  // give them: each channel's density above the film base as a ribbon count.
  // A camera sees the film through its own filters, and its densities go
  // through the ribbon's red gain and camera shaping with the statistics of
  // these frames.
  void make_ribbon(syn::RawKind kind) {
    const syn::FilmStock stock = syn::stock_named("stock_b");
    std::array<std::vector<float>, 3> densities;
    for (std::size_t f = 0; f < std::size(kStops); ++f) {
      const syn::FilmStrip strip =
          syn::set_strip(stock, {syn::scene_named("neutral_gradient"), kStops[f], 0.0}, 16, 16, kind);
      for (std::size_t y = 0; y < kAlong; ++y)
        for (std::size_t x = 0; x < kAcross; ++x) {
          const float g = grey_at(y, x);
          const syn::Rgb light = syn::negative_light(strip, {g, g, g});
          for (std::size_t c = 0; c < 3; ++c)
            densities[c].push_back((kind == syn::RawKind::camera && c == 0 ? 1.3f : 1.0f) *
                                   std::log10(strip.base[c] / light[c]));
        }
    }
    CameraStatistics stats;
    if (kind == syn::RawKind::camera) {
      std::vector<float> means;
      for (std::size_t i = 0; i < densities[0].size(); ++i)
        means.push_back((densities[0][i] + densities[1][i] + densities[2][i]) / 3.0f);
      stats.mean_reference = percentile_by_rank(std::span<float>(means), 0.5);
      stats.spread = percentile_by_rank(std::span<float>(means), 0.995) - stats.mean_reference;
      fit_neutral_axis(densities, stats);
    }
    ribbon_ = Array3<std::uint16_t>(kAlong * std::size(kStops), kAcross, 3);
    std::size_t i = 0;
    for (std::size_t f = 0; f < std::size(kStops); ++f)
      for (std::size_t y = 0; y < kAlong; ++y)
        for (std::size_t x = 0; x < kAcross; ++x, ++i) {
          std::array<float, 3> d{densities[0][i], densities[1][i], densities[2][i]};
          if (kind == syn::RawKind::camera) d = shape_camera_density(d, stats);
          for (std::size_t c = 0; c < 3; ++c) ribbon_.view().at(f * kAlong + y, x, c) = ribbon_value(d[c], c);
        }
  }

  ImageOf<const std::uint16_t> frame(std::size_t f) const {
    return ImageOf<const std::uint16_t>::row_major(ribbon_.samples.data() + f * kAlong * kAcross * 3, kAlong, kAcross,
                                                   3);
  }

  std::array<float, 3> working(std::size_t f, std::size_t y, std::size_t x) const {
    const auto v = frame(f);
    return apply_colour_polynomial(colour_.polynomial, colour_.density[density_index(v.at(y, x, 0))],
                                   colour_.density[density_index(v.at(y, x, 1))],
                                   colour_.density[density_index(v.at(y, x, 2))]);
  }

  // The roll as the cut assembles it, on a ribbon file of the frames.
  std::shared_ptr<CutRoll> assembled(EngineKind engine, const std::optional<GainOffset> &fixed) {
    RollInput input;
    input.ribbon_path = work_ / "ribbon.npy";
    NpyWriter writer(input.ribbon_path, {ribbon_.rows, ribbon_.columns, 3}, 1 << 16);
    writer.write(std::vector<std::uint16_t>(ribbon_.samples.begin(), ribbon_.samples.end()));
    writer.close();
    for (std::size_t f = 0; f < std::size(kStops); ++f)
      input.frame_centres.push_back(static_cast<std::int64_t>(kAlong * f + kAlong / 2));
    input.window_width = kAlong;
    input.film_base = kRibbonFilmBase;
    input.fixed_balance = fixed;
    input.engine = engine;
    input.sba_options.has_dmin = true;
    input.sba_options.dmin = oem_sba_dmin({kRibbonFilmBase[0], kRibbonFilmBase[1], kRibbonFilmBase[2]},
                                          colour_.polynomial, colour_.density);
    return assemble_cut_roll(settings_, input, Progress());
  }

  // The older library build, its setup and pcode where the Quorix 2.4
  // engine finds them, and the scene balance on.
  void install_tcdfs() {
    settings_.sba = true;
    const fs::path data = oem_tcdfs_data_dir(resources_.path());
    fs::create_directories(data);
    fs::copy_file(KORVEL_IMAU_QUORIX24_DLL, oem_tcdfs_dll_path(resources_.path()));
    fs::copy_file(kAssets / "oem" / "quorix24" / "TCDFS" / "tcdfs.su", data / "tcdfs.su");
    const fs::path pcode = oem_tcdfs_data_path(data, "dls_1.7.pcode");
    fs::create_directories(pcode.parent_path());
    fs::copy_file(kAssets / "oem" / "orvane" / "sba" / "Pcode" / "pcode-dls_1.7", pcode);
  }

  // The largest spread of the greys of 3 % to 60 % (those the picture checks
  // measure) in the frames' middle (the outer tenth on each side left out,
  // as the balances read them), after `balanced`.
  template <typename Balanced>
  float worst_spread(Balanced balanced) const {
    float worst = 0.0f;
    for (std::size_t f = 0; f < std::size(kStops); ++f)
      for (std::size_t y = kAlong / 10; y < kAlong - kAlong / 10; y += kSquare / 2)
        for (std::size_t x = kAcross / 10; x < kAcross - kAcross / 10; x += 3)
          if (grey_at(y, x) >= kLeastGrey && grey_at(y, x) <= kMostGrey) {
            const auto v = balanced(f, y, x);
            worst = std::max(worst, spread(v));
          }
    return worst;
  }

  // The working values of the frames' balanced rows.
  static auto row_values(const std::vector<FrameRows> &rows) {
    return [&rows](std::size_t f, std::size_t y, std::size_t x) {
      const float *v = rows[f][y].data() + 3 * x;
      return std::array<float, 3>{v[0], v[1], v[2]};
    };
  }

  void expect_neutral_fallback();
  void expect_neutral_quorix24_rows();

  TempDir resources_, work_;
  RollSettings settings_;
  ColourSetup colour_;
  Array3<std::uint16_t> ribbon_;
};

// The fixed balance of the framing step moves the film's thinnest grey (its
// base point) onto neutral and the middle tones half-way: no grey comes out
// further from neutral than half of where the film put it.
TEST_F(GreySteps, TheFramingStepsFixedBalanceHalvesEveryGreysCast) {
  const GainOffset fixed = balance_frame_neutral_base(std::as_const(ribbon_).view(), colour_.polynomial, colour_.density,
                                                      kFramingStrength);
  for (std::size_t f = 0; f < std::size(kStops); ++f)
    for (std::size_t x = 0; x < kAcross; x += 5) {
      SCOPED_TRACE("frame " + std::to_string(f) + " column " + std::to_string(x));
      const std::array<float, 3> before = working(f, 0, x);
      std::array<float, 3> after{};
      for (std::size_t c = 0; c < 3; ++c) after[c] = fixed.gain[c] * before[c] + fixed.offset[c];
      ASSERT_GT(spread(before), kNeutralWorking);  // the film's cast is there to take
      EXPECT_LE(spread(after), 0.5f * spread(before));
    }
  // The thinnest grey of the strip, hardly above the fog: the darkest square
  // of the frame a stop under.
  const std::array<float, 3> thinnest = working(2, 0, 0);
  std::array<float, 3> after{};
  for (std::size_t c = 0; c < 3; ++c) after[c] = fixed.gain[c] * thinnest[c] + fixed.offset[c];
  EXPECT_LE(spread(after), kNeutralWorking);
}

// Without the scene balance the fallback takes the roll's layer gains and
// neutral on top of the fixed balance: every grey of every frame neutral.
TEST_F(GreySteps, TheFallbackBalancesWithTheRollsLayerGainsMakeEveryGreyNeutral) { expect_neutral_fallback(); }

// A camera raw's greys through the ribbon's camera shaping keep one neutral
// axis, which the fallback's layer gains and neutral straighten as well.
TEST_F(GreySteps, CameraRawsGreysComeOutNeutralFromTheFallback) {
  make_ribbon(syn::RawKind::camera);
  expect_neutral_fallback();
}

void GreySteps::expect_neutral_fallback() {
  const GainOffset fixed = balance_frame_neutral_base(std::as_const(ribbon_).view(), colour_.polynomial, colour_.density,
                                                      kFramingStrength);
  const auto roll = assembled(EngineKind::quorix3, fixed);
  ASSERT_FALSE(roll->analysis.has_value());
  ASSERT_TRUE(roll->fallback_balances.has_value());
  ASSERT_EQ(roll->fallback_balances->size(), std::size(kStops));
  EXPECT_LE(worst_spread([&](std::size_t f, std::size_t y, std::size_t x) {
              std::array<float, 3> v = working(f, y, x);
              const GainOffset &b = (*roll->fallback_balances)[f];
              for (std::size_t c = 0; c < 3; ++c) v[c] = b.gain[c] * v[c] + b.offset[c];
              return v;
            }),
            kNeutralWorking);
}

// The Quorix 2.4 scene balance (TCDFS) straightens the film's neutral axis
// with its scanner tables and balances each frame with offsets on top: the
// greys come out neutral from the stage alone.
TEST_F(GreySteps, TheQuorix24SceneBalanceMakesEveryGreyNeutral) {
  install_tcdfs();
  std::vector<TcdfsFrame> images;
  for (std::size_t f = 0; f < std::size(kStops); ++f)
    images.push_back(oem_tcdfs_frame(
        oem_sba_frame_image(frame(f), colour_.polynomial, colour_.density, kTcdfsImageRows, kTcdfsImageColumns)));
  SbaRollOptions options;
  options.has_dmin = true;
  options.dmin = oem_sba_dmin({kRibbonFilmBase[0], kRibbonFilmBase[1], kRibbonFilmBase[2]}, colour_.polynomial,
                              colour_.density);
  const TcdfsBalance result = oem_tcdfs_run(oem_tcdfs_dll_path(resources_.path()),
                                            oem_tcdfs_data_dir(resources_.path()), images, {}, options, 1);
  ASSERT_EQ(result.balance.size(), std::size(kStops));
  ASSERT_TRUE(result.luts.has_value());
  // The stage's result as the engine's rows take it: its tables smoothed,
  // its values as offsets.
  const std::vector<float> curves = smooth_channel_curves(*result.luts, 9);
  std::vector<FrameRows> rows;
  for (std::size_t f = 0; f < std::size(kStops); ++f)
    rows.push_back(quorix24_rows(frame(f), colour_, &curves, GainOffset{{1, 1, 1}, result.balance[f]}, std::nullopt));
  EXPECT_LE(worst_spread(row_values(rows)), kNeutralWorking);
}

// The engine's balanced rows: the roll's channel curves, the stage's
// offsets and the roll's layer gains on top. The layer gains must read the
// frames as the rows carry them, after the curves; read before them they
// undo what the curves straightened.
TEST_F(GreySteps, TheQuorix24RowsKeepTheSceneBalancesNeutralGreys) { expect_neutral_quorix24_rows(); }

TEST_F(GreySteps, CameraRawsGreysComeOutNeutralInTheQuorix24Rows) {
  make_ribbon(syn::RawKind::camera);
  expect_neutral_quorix24_rows();
}

void GreySteps::expect_neutral_quorix24_rows() {
  install_tcdfs();
  const auto roll = assembled(EngineKind::quorix24, std::nullopt);
  ASSERT_TRUE(roll->analysis.has_value());
  ASSERT_TRUE(roll->smooth_curves.has_value());
  std::vector<FrameRows> rows;
  for (std::size_t f = 0; f < std::size(kStops); ++f) rows.push_back(quorix24_analysis_rows(*roll, f, frame(f)));
  EXPECT_LE(worst_spread(row_values(rows)), kNeutralWorking);
}

}  // namespace
}  // namespace korvel
