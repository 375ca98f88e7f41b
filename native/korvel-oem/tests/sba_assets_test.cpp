// The scene-balance resources the application ships (assets/korvel/oem/
// orvane/sba): they load and name each other, their pcode computes what its
// source says, the stage runs on them in the emulated imaging library
// exactly as the host build does, and the balance it gives moves a frame
// toward the aim.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "SbaEntries.h"
#include "SbaPcodeProgram.h"
#include "dpi_file.h"
#include "oem_paths.h"
#include "sba_files.h"
#include "sba_host_stage.h"
#include "sba_param_block.h"
#include "sba_stage.h"
#include "sba_stage_fixture.h"
#include "scp_tables.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using testing::asFloats;
using testing::HostStage;
using testing::testFrame;

const fs::path kShippedSba = KORVEL_SHIPPED_SBA;
const char *const kShippedDpi = "sba-CN-default.dpi";

std::string shippedFileText(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The host build set up from the shipped files, as the stage reads them.
HostStage shippedHostStage() {
  const DpiValues values = oem_dpi_read(kShippedSba / "SbaDPI" / kShippedDpi);
  return HostStage(shippedFileText(kShippedSba / "SbaDPI" / kShippedDpi), oem_sba_pcode_read(kShippedSba, values),
                   oem_sba_sfs_read(kShippedSba, values));
}

AnalysisImage uniformFrame(std::uint16_t r, std::uint16_t g, std::uint16_t b) {
  AnalysisImage image(128, 192, 3);
  for (std::size_t i = 0; i < 128 * 192; ++i) {
    image.samples[3 * i] = r;
    image.samples[3 * i + 1] = g;
    image.samples[3 * i + 2] = b;
  }
  return image;
}

// A frame whose samples are `tone(row, column)` on every channel with a
// film's grain: a few units either way, else the roll's grey line has no
// spread to be fitted through.
AnalysisImage grainyFrame(const std::function<std::uint16_t(std::size_t, std::size_t)> &tone) {
  AnalysisImage image(128, 192, 3);
  for (std::size_t row = 0; row < 128; ++row)
    for (std::size_t column = 0; column < 192; ++column) {
      const std::uint16_t value = tone(row, column);
      for (std::size_t k = 0; k < 3; ++k)
        image.samples[(row * 192 + column) * 3 + k] =
            static_cast<std::uint16_t>(value + (row * 7 + column * 13 + k * 5) % 9 - 4);
    }
  return image;
}

// The shipped balance of `image` as a roll of its own.
std::array<float, 3> balancedAlone(const AnalysisImage &image) {
  const std::vector<AnalysisImage> frames = {image};
  const SbaRollResult result =
      oem_sba_analyze_roll(KORVEL_IMAU_TEST_DLL, kShippedSba, frames, kShippedDpi, {}, {}, std::nullopt);
  EXPECT_EQ(result.balance.size(), 1u);
  return result.balance.empty() ? std::array<float, 3>{} : result.balance[0];
}

// A shipped pcode block, decoded, run on chosen frame statistics (features
// relative to the aim, 720 of them): its outputs, every one the block does
// not write left at -999999, and how many it wrote.
class ShippedPcode {
 public:
  explicit ShippedPcode(const std::string &file) {
    std::vector<std::int16_t> words(file.size() / 2);
    std::memcpy(words.data(), file.data(), 2 * words.size());
    EXPECT_EQ(SbaDecodePcode(words.data(), static_cast<std::int32_t>(2 * words.size()), &pcode_), 0);
  }
  ~ShippedPcode() { SbaFreePcode(pcode_); }
  ShippedPcode(const ShippedPcode &) = delete;
  ShippedPcode &operator=(const ShippedPcode &) = delete;

  std::vector<std::int32_t> run(std::vector<std::int32_t> features, std::int32_t *count = nullptr) const {
    features.resize(720, 0);
    std::vector<std::int32_t> outputs(200, -999999);
    std::int32_t written = 0;
    EXPECT_EQ(SbaRunPcodeProgram(nullptr, pcode_, 720, features.data(), 0, nullptr, outputs.data(), 0, &written), 0);
    if (count != nullptr) *count = written;
    return outputs;
  }

 private:
  SbaPcode *pcode_ = nullptr;
};

TEST(SbaShippedAssets, LoadAndNameEachOther) {
  EXPECT_EQ(oem_sba_map_load(kShippedSba), kShippedDpi);
  const DpiValues values = oem_dpi_read(kShippedSba / "SbaDPI" / kShippedDpi);
  const SbaParamBlock block = oem_sba_param_block(values);
  // The aim, the balance point's N (1800 × 1.73205) and the correction's limits.
  EXPECT_EQ(block.slot(30), 1800);
  EXPECT_EQ(block.slot(32), 1800);
  EXPECT_EQ(block.slot(34), 1800);
  const std::vector<std::uint8_t> prefs = oem_sba_prefs_record(block, 0);
  auto prefsWord = [&](std::size_t at) { return static_cast<std::int16_t>(prefs[at] | prefs[at + 1] << 8); };
  EXPECT_EQ(prefsWord(66), -3000);
  EXPECT_EQ(prefsWord(68), 3000);
  EXPECT_EQ(prefsWord(70), 3118);
  EXPECT_EQ(oem_sba_mindmin(values), (std::array<std::int64_t, 3>{100, 100, 100}));
  EXPECT_EQ(oem_sba_sfs_read(kShippedSba, values).size(), 24u);
  EXPECT_FALSE(oem_sba_pcode_read(kShippedSba, values).empty());

  SbaOptions scp;
  scp.offset_option = 1;
  scp.use_scp_lut = false;
  scp.visual_weighting = true;
  scp.modify_dmin = false;
  scp.proportional_correction = 0.5;
  scp.slope_delta_threshold = 0.1;
  EXPECT_EQ(oem_sba_load(oem_scplut_dpi_path(kShippedSba)), scp);

  // The pcode decodes and the SFS definition builds its table in the host
  // build (the constructor checks both), and the session opens on them in
  // the emulated library.
  const HostStage host = shippedHostStage();
  EXPECT_NE(host.pcode, nullptr);
  SbaSession session = oem_sba_run(KORVEL_IMAU_TEST_DLL, kShippedSba, kShippedDpi);
  EXPECT_NE(session.pcode, 0u);
}

// The shipped programs on chosen frame statistics (features relative to
// the aim): the outputs their source describes.
TEST(SbaShippedAssets, PcodeComputesItsDocumentedOutputs) {
  const DpiValues values = oem_dpi_read(kShippedSba / "SbaDPI" / kShippedDpi);
  const ShippedPcode pcode(oem_sba_pcode_read(kShippedSba, values));

  // Features: 3 mean N, 4 and 5 mean GM and ILL, 0 to 2 mean R, G, B,
  // 173 the centre's mean N, 612 textured cells, 625, 626, 634, 635, 636 the
  // 5, 50, 90, 95 and 99 % points of N (read at the cells).
  struct Case {
    const char *what;
    std::int32_t meanN, centreN, p50, gm, ill, r, g, b, textured, p5, p90, p95, p99;
    std::int32_t dN, exposure, castHue, contrast, textureModel;
  } cases[] = {
      // Spread 1200: the dark end is the 5 % point, -600 (between 1800 and
      // 1000 below the 99 % point); the fitted level (633 (-600) + 553 680) /
      // 1000 + 142 = -3 + 142 = 139. Eased between the whole thousandths on
      // either side (each quotient truncated): 139 = 8 × 17 + 3, 8 × 1000
      // tanh(17 / 1000) + 3 × (1000 tanh(18 / 1000) - 1000 tanh(17 / 1000))
      // = 8 × 16 + 3 × 1.
      {"a neutral frame at the aim", 0, 0, -12, 3, 4, 2, 2, 2, 50, -600, 500, 600, 680, 131, 0, 0, 0, 1},
      // A flat frame (spread 300 of 450): two thirds of the fitted level
      // (633 (-180) + 553 820) / 1000 + 142 = 481 (its dark end held 1000
      // under its light end; its median lies nearer its 5 % point than its
      // light end, so it is no pale scene), one third of the histogram's
      // middle 650: 537 = 8 × 67 + 1, over a stop; 8 × 66 + 1 × 1. A
      // red-yellow cast.
      {"an overexposed warm flat frame", 600, 600, 588, 0, -85, 60, 0, -60, 5, 500, 780, 800, 820, 529, 1, 1, -1, 0},
      // -961 + 142 = -819 = -(8 × 102 + 3): -(8 × 101 + 3 × 1).
      {"an underexposed frame", -600, -600, -612, 0, 0, 0, 0, 0, 0, -1300, -420, -300, -250, -811, -1, 0, 0, 0},
      // A night scene: black sky over most of the frame, its 95 % point two
      // stops under the ordinary frame's above, its lamps and lit faces where
      // that frame's light greys lie: (633 (-900) + 553 650) / 1000 + 142 =
      // -68 = -(8 × 8 + 4): -(8 × 7 + 4 × 1). Read at its 95 % point it was
      // taken for a frame over a stop under (-355).
      {"a night scene", -700, -700, -712, 0, 0, 0, 0, 0, 0, -900, 0, 100, 650, -60, 0, 0, 0, 0},
      // A pale scene with no darks (pale wood, snow): its 5 % point lies 550
      // under its light end, which lies where the ordinary frame's does, and
      // its median 212 under it, within a stop (and 338 over the 5 % point):
      // its dark end is held 1000 +
      // 800 × 48 / 260 = 1147 under it, at -447: (633 (-447) + 553 700) /
      // 1000 + 142 = 246 = 8 × 30 + 6: 8 × 29 + 6 × 1, some 0.4 stop over
      // the ordinary frame. Held 1000 under (339, 0.8 stop over), and read at
      // its 5 and 95 % points (607 against 111, nearly two stops over), it
      // printed grey.
      {"a pale scene", 500, 500, 488, 0, 0, 0, 0, 0, 0, 150, 620, 640, 700, 238, 0, 0, 0, 0},
      // A frame with blacks (its ends 1980 apart): the dark end is read 1800
      // under the light end, at -1120, not at -1300: (633 (-1120) + 553 680)
      // / 1000 + 142 = -190 = -(8 × 23 + 6): -(8 × 22 + 6 × 1).
      {"a frame with blacks", -100, -100, 88, 0, 0, 0, 0, 0, 60, -1300, 500, 600, 680, -182, 0, 0, 1, 1},
      // Within that range the 5 % point is read as it is (1780 apart):
      // (633 (-1100) + 553 680) / 1000 + 142 = -178 = -(8 × 22 + 2): -(8 × 21 + 2 × 1).
      {"a contrasty frame within the range", -100, -100, 88, 0, 0, 0, 0, 0, 60, -1100, 500, 600, 680, -170, 0, 0, 1, 1},
      // A frame of one density is read at the middle of its ends, 288 = 8 × 36:
      // 8 × 1000 tanh(36 / 1000) = 8 × 35.
      {"a frame of one density", 300, 300, 288, 0, 0, 0, 0, 0, 0, 288, 288, 288, 288, 280, 1, 0, -1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::int32_t> features(720, 0);
    features[0] = c.r, features[1] = c.g, features[2] = c.b, features[3] = c.meanN;
    features[4] = c.gm, features[5] = c.ill, features[173] = c.centreN, features[612] = c.textured;
    features[625] = c.p5, features[626] = c.p50, features[634] = c.p90, features[635] = c.p95;
    features[636] = c.p99;
    std::int32_t count = 0;
    const std::vector<std::int32_t> outputs = pcode.run(features, &count);
    EXPECT_EQ(count, 37);
    EXPECT_EQ(outputs[22], c.dN);
    EXPECT_EQ(outputs[17], c.exposure);
    EXPECT_EQ(outputs[18], c.castHue);
    EXPECT_EQ(outputs[19], c.contrast);
    EXPECT_EQ(outputs[13], c.textureModel);
    EXPECT_EQ(outputs[12], 1);
    EXPECT_EQ(outputs[3], c.meanN);
    EXPECT_EQ(outputs[29], c.p50);
    EXPECT_EQ(outputs[23], c.p95 - c.p5);
    EXPECT_EQ(outputs[24], c.textured);
  }
}

TEST(SbaShippedAssets, TheStageMatchesTheHostBuild) {
  HostStage host = shippedHostStage();
  // The roll's statistics first, then every frame's second pass against them.
  auto balancedAsARoll = [&](const std::vector<AnalysisImage> &frames,
                             const std::optional<std::array<std::int64_t, 3>> &dmin) {
    std::vector<std::unique_ptr<HostStage::Frame>> first;
    for (const AnalysisImage &frame : frames) first.push_back(host.algData(frame, 1, dmin));
    const SbaFOSResults fos = host.fosResults(first);
    std::vector<SbaBalance> balances;
    for (const AnalysisImage &frame : frames) {
      auto f = host.algData(frame, 1, dmin);
      balances.push_back(host.pass2(*f, fos));
    }
    return asFloats(balances);
  };

  // Two frames: every roll gets its statistics, however short.
  const std::vector<AnalysisImage> pair = {testFrame(0), testFrame(2)};
  const SbaRollResult short_roll =
      oem_sba_analyze_roll(KORVEL_IMAU_TEST_DLL, kShippedSba, pair, kShippedDpi, {}, {}, std::nullopt);
  EXPECT_EQ(short_roll.balance, balancedAsARoll(pair, std::nullopt));
  EXPECT_NE(short_roll.balance[0], short_roll.balance[1]);

  // Four frames, with the film's minimum given.
  const std::vector<AnalysisImage> roll = {testFrame(0), testFrame(1), testFrame(2), testFrame(3)};
  const SbaRollOptions dmin{true, {700, 750, 800}};
  const SbaRollResult together =
      oem_sba_analyze_roll(KORVEL_IMAU_TEST_DLL, kShippedSba, roll, kShippedDpi, {}, dmin, std::nullopt);
  EXPECT_EQ(together.balance, balancedAsARoll(roll, dmin.dmin));
  EXPECT_FALSE(together.scp_tables.has_value());
}

// A frame of one colour, balanced alone: the balance is what it takes to
// bring the frame to the aim (1800 on every channel): a frame of one
// density is read at that density. The density is met within a few units;
// the colour cast is taken off all but the share that the SFS weights keep
// (some 7 % at this distance from neutral).
TEST(SbaShippedAssets, TheBalanceBringsAFrameToTheAim) {
  // The frame's ends are read at its cells, so a frame of one density is
  // read at that density; the tolerance below allows for the shift's ease
  // and the sampling's rounding, and half a bin (12 in N, 7 per channel)
  // that it allowed when the ends were read at their bins' lower edges.
  constexpr float kHalfBin = 12.0f / 1.7320508f;
  struct Case {
    std::uint16_t r, g, b;
    float tolerance;
  } cases[] = {
      {1800, 1800, 1800, 2},  // at the aim: nothing to do
      {1650, 1650, 1650, 6},  // a stop under
      {2000, 2000, 2000, 8},  // more than a stop over
      {1860, 1800, 1740, 8},  // warm
      {1760, 1820, 1790, 6},  // green
      {1700, 1600, 1550, 12}, // under and warm
  };
  for (const Case &c : cases) {
    const std::vector<AnalysisImage> frames = {uniformFrame(c.r, c.g, c.b)};
    const SbaRollResult result =
        oem_sba_analyze_roll(KORVEL_IMAU_TEST_DLL, kShippedSba, frames, kShippedDpi, {}, {}, std::nullopt);
    ASSERT_EQ(result.balance.size(), 1u);
    const std::uint16_t value[3] = {c.r, c.g, c.b};
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_NEAR(result.balance[0][k], 1800.0f - value[k], c.tolerance + kHalfBin)
          << c.r << " " << c.g << " " << c.b << " channel " << k;
  }
}

// A portrait before a white wall (a third of the frame), the subject's
// tones below it and a black in their middle (a helmet, a dark coat, a
// tenth of the frame): however black, balanced alone the frame is read by
// its light end and its subject's tones, within a stop (some 150 a channel)
// of the aim. Read at its 5 % point it was taken for a frame well over a
// stop under (175 a channel), and a photograph whose blacks lay lower still
// printed almost white.
TEST(SbaShippedAssets, AFramesBlacksDoNotSetItsLevel) {
  constexpr std::uint16_t kWall = 2171;  // 100 %: 2.47 stops over an 18 % grey at 1800
  // From 1.3 % down to the film's floor; the histogram the level reads
  // ends near 1050.
  const std::uint16_t blacks[] = {1100, 1075, 1025, 900};
  std::vector<std::array<float, 3>> balances;
  for (std::uint16_t black : blacks) {
    SCOPED_TRACE(black);
    const std::array<float, 3> balance = balancedAlone(grainyFrame([&](std::size_t row, std::size_t column) {
      // The subject's tones run from a 6 % to a 50 % grey across the frame.
      const std::uint16_t subject = static_cast<std::uint16_t>(1560 + column * 380 / 191);
      const bool dark = row >= 50 && column >= 80 && column < 104;
      return row < 43 ? kWall : dark ? black : subject;
    }));
    for (std::size_t k = 0; k < 3; ++k) EXPECT_LT(std::abs(balance[k]), 150.0f) << "channel " << k;
    balances.push_back(balance);
  }
  for (const auto &balance : balances)
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(balance[k], balances[0][k], 1.0f) << "channel " << k;
}

// A frame a count denser at a time, as grain or a slightly different
// exposure moves a frame's ends: balanced alone, its balance follows it a
// little at each step. Read at their histogram bins' lower edges (25 N) its
// 5 % and 99 % points stood still and then jumped a bin, and the level with
// them by some 15 N (9 a channel), so that two frames of one scene whose
// grain set a point on either side of an edge printed a tenth of a stop
// apart; the shift's ease then moved in whole steps of 8 N as well.
TEST(SbaShippedAssets, AFramesLevelFollowsItsEndsWithinTheirBins) {
  std::vector<float> balances;
  for (std::uint16_t shift = 0; shift <= 30; ++shift) {
    balances.push_back(balancedAlone(grainyFrame([&](std::size_t row, std::size_t column) {
      // Tones from two stops under the aim to near three over, each of the
      // balance's 24 x 36 analysis cells a little denser than the one
      // before it (so that every bin of its histogram holds some cells,
      // spread through the bin).
      const std::size_t cell = column * 36 / 192 * 24 + row * 24 / 128;
      return static_cast<std::uint16_t>(1480 + cell * 740 / 864 + shift);
    }))[1]);
  }
  // A count on every channel is 1.73 N on both ends, 2.05 N of level
  // (633 + 553 thousandths of it): some 1.2 counts of balance a step.
  for (std::size_t i = 1; i < balances.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "step " << i << ": " << balances[i - 1] << " to " << balances[i]);
    EXPECT_LE(balances[i], balances[i - 1] + 0.5f);
    EXPECT_GE(balances[i], balances[i - 1] - 4.0f);
  }
  EXPECT_NEAR(balances.back() - balances.front(), -30.0f * 1.186f, 8.0f);
}

// Scenes as the negative of a film whose straight part gives 150 a channel
// (260 of N) a stop above a toe near the film base, read by the shipped
// density program from their histogram's percentiles: a share of dark
// tones (black unless said), a share of lamps and lit faces (60 % to 90 %),
// and between them a ramp of tones even in log between two reflectances.
struct ToneScene {
  const char *what;
  double black_share, lamp_share;  // of the frame; the rest a ramp of tones
  double ramp_low, ramp_high;      // the ramp's reflectances
  double black = 0.004;            // the dark share's reflectance
};

// N above the aim of a tone's negative, an 18 % grey at the aim.
double sceneNegative(double reflectance, int stops) {
  const double straight = 1800.0 + 150.0 * std::log2(reflectance * std::exp2(stops) / 0.18);
  const double value = 1050.0 + 40.0 * std::log1p(std::exp((straight - 1050.0) / 40.0));  // the toe
  return std::sqrt(3.0) * (value - 1800.0);
}

// The scene's tone at a share `at` of the frame, in order from the darkest.
double sceneTone(const ToneScene &scene, double at) {
  const double ramp_end = 1.0 - scene.lamp_share;
  if (at >= ramp_end) return 0.6 + 0.3 * (at - ramp_end) / scene.lamp_share;
  if (at < scene.black_share) return scene.black;
  return scene.ramp_low *
         std::pow(scene.ramp_high / scene.ramp_low, (at - scene.black_share) / (ramp_end - scene.black_share));
}

// The density program's shift (output 22) for the scene at `stops` of
// exposure; the percentiles it reads (features 625, 626, 634, 635, 636) at
// their histogram bins' lower edges (25 N, from -1300).
std::int32_t sceneShift(const ShippedPcode &pcode, const ToneScene &scene, int stops) {
  auto point = [&](double at) {
    const double n = sceneNegative(sceneTone(scene, at), stops);
    return static_cast<std::int32_t>(std::floor((n + 1300.0) / 25.0) * 25.0 - 1300.0);
  };
  std::vector<std::int32_t> features(720, 0);
  features[625] = point(0.05), features[626] = point(0.5), features[634] = point(0.9);
  features[635] = point(0.95), features[636] = point(0.99);
  return pcode.run(features)[22];
}

constexpr double kStopOfN = 260.0;
constexpr ToneScene kOrdinaryScene = {"ordinary", 0.0, 0.0, 0.02, 0.90};

// A frame's level follows its exposure more than its key: an ordinary scene
// (tones from a 2 % to a 90 % reflectance), a night scene (a black sky over
// most of the frame, some dim tones and a few lamps and lit faces up to 90 %)
// and a pale one with no darks (18 % to 95 %). A stop more exposure moves
// each level by more than 0.7 stop, and at one exposure the night and the
// pale scene's levels lie within 1.3 stops of the ordinary one's (the dark
// end still weighs: some 1.2 stops under and 0.9 over). Read from the 5 and
// 95 % points with the dark end held only within six stops, the night scene
// was taken for a frame 2.7 stops under the ordinary one and the pale one for
// one two stops over.
TEST(SbaShippedAssets, AFramesKeyMovesItsLevelLessThanItsExposure) {
  const DpiValues values = oem_dpi_read(kShippedSba / "SbaDPI" / kShippedDpi);
  const ShippedPcode pcode(oem_sba_pcode_read(kShippedSba, values));
  const ToneScene scenes[] = {
      kOrdinaryScene,
      {"night", 0.87, 0.03, 0.02, 0.20},
      {"pale", 0.0, 0.0, 0.18, 0.95},
  };
  const std::int32_t ordinary = sceneShift(pcode, kOrdinaryScene, 0);
  for (const ToneScene &scene : scenes) {
    SCOPED_TRACE(scene.what);
    const std::int32_t normal = sceneShift(pcode, scene, 0), over = sceneShift(pcode, scene, 1);
    EXPECT_GT(over - normal, 0.7 * kStopOfN);
    EXPECT_LT(std::abs(normal - ordinary), 1.3 * kStopOfN) << "the ordinary scene at " << ordinary << ", this one at " << normal;
  }
}

// A pale scene that fills the frame (a pale wood, a snow field, a white
// wall: its tones bunched within a stop under its light end, its median
// there too, and its darkest twentieth a mid grey: grain, tracks, a chart)
// is read at its exposure: within half a stop of the ordinary scene's level
// at the same exposure, a stop over or under as well, and still more than
// 0.7 stop a stop. With the dark end held only some four stops under the
// light end, as for any frame without darks, such a frame was taken for one
// 0.75 to 0.95 stop over; a photograph of a pale wood, its light tones
// filling whole cells, printed its 18 % grey at .31.
TEST(SbaShippedAssets, APaleSceneIsReadAtItsExposure) {
  const DpiValues values = oem_dpi_read(kShippedSba / "SbaDPI" / kShippedDpi);
  const ShippedPcode pcode(oem_sba_pcode_read(kShippedSba, values));
  const ToneScene scenes[] = {
      {"pale wood", 0.07, 0.0, 0.45, 0.85, 0.18},
      {"snow field", 0.06, 0.0, 0.55, 0.92, 0.20},
      {"white wall and a lit face", 0.08, 0.10, 0.40, 0.75, 0.12},
  };
  for (const ToneScene &scene : scenes)
    for (int stops : {-1, 0, 1}) {
      SCOPED_TRACE(::testing::Message() << scene.what << ", " << stops << " stops");
      const std::int32_t level = sceneShift(pcode, scene, stops), ordinary = sceneShift(pcode, kOrdinaryScene, stops);
      EXPECT_LT(std::abs(level - ordinary), 0.5 * kStopOfN) << "the ordinary scene at " << ordinary << ", this one at " << level;
      EXPECT_GT(sceneShift(pcode, scene, stops + 1) - level, 0.7 * kStopOfN);
    }
}

// Scenes of the frame analysis's 864 cells, read by the shipped density
// program at normal exposure and a stop over, each beside the same scene
// without its lights (its lightest cells dimmed to the lightest tone under
// them): a night whose lamps over a black sky and a dark wood whose sunlit
// leaves fill fewer than one cell in a hundred, each lamp or leaf an edge
// against the dark; an ordinary scene with a glint, its lightest edge a
// third of a stop over its lightest tones; and with a speck on its smooth ground, one
// cell at twice its lightest tone and no edge. The night's and the wood's
// lights raise their levels by over a quarter of a stop (their 99 % points
// lie among their dim tones, a stop or more under their lights, as the
// photographic rolls' night and foliage frames' do); the glint and the speck
// move the ordinary scene's level by at most a count. Read at the 99 % point
// alone, the lights did not count at all, and those frames were taken for
// frames a stop under the ordinary scene and printed light, their colours
// too strong with them.
TEST(SbaShippedAssets, AFramesFewLightsSetItsLevel) {
  const DpiValues values = oem_dpi_read(kShippedSba / "SbaDPI" / kShippedDpi);
  const ShippedPcode pcode(oem_sba_pcode_read(kShippedSba, values));
  struct Case {
    ToneScene scene;  // its lamps and lit leaves edges against the dark
    double glint;     // the lightest edge at this many times its lightest tone (0: none)
    bool speck;       // one smooth cell at twice its lightest tone
    double lift;      // the least the lights raise its level, in stops (0: they leave it)
  } cases[] = {
      {{"night", 0.85, 0.005, 0.02, 0.40}, 0.0, false, 0.25},
      {{"dark wood", 0.0, 0.006, 0.01, 0.40}, 0.0, false, 0.25},
      {{"ordinary with a glint", 0.0, 0.0, 0.02, 0.90}, std::cbrt(2.0), false, 0.0},
      {{"ordinary with a speck", 0.0, 0.0, 0.02, 0.90}, 0.0, true, 0.0},
  };
  constexpr std::size_t kCells = 864;
  auto level = [&](const Case &c, int stops, bool lights) {
    // The cells in order from the darkest, each at its middle share; the
    // lights, when left out, at the lightest tone under them.
    const std::size_t lights_begin = static_cast<std::size_t>(std::ceil((1.0 - c.scene.lamp_share) * kCells - 0.5));
    std::vector<std::int32_t> cells;
    for (std::size_t k = 0; k < kCells; ++k) {
      const std::size_t at = lights || k < lights_begin ? k : lights_begin - 1;
      cells.push_back(static_cast<std::int32_t>(std::lround(sceneNegative(sceneTone(c.scene, (at + 0.5) / kCells), stops))));
    }
    // The ramp's edges are textured up to its lightest tenth, the lamps all.
    const std::size_t edges_end = c.scene.lamp_share > 0.0 ? kCells : kCells * 9 / 10;
    std::int32_t lightest_textured = cells[edges_end - 1];
    const double lightest = sceneTone(c.scene, (kCells - 0.5) / kCells);
    if (lights && c.glint > 0.0) {
      cells.back() = static_cast<std::int32_t>(std::lround(sceneNegative(c.glint * lightest, stops)));
      lightest_textured = cells.back();
    }
    if (lights && c.speck) cells.back() = static_cast<std::int32_t>(std::lround(sceneNegative(2 * lightest, stops)));
    std::vector<std::int32_t> features(720, 0);
    features[491] = lightest_textured, features[612] = 200;
    features[15] = cells.back();               // the lightest cell
    features[625] = cells[kCells * 5 / 100];   // the 5 % point
    features[626] = cells[kCells / 2];         // the median
    features[634] = cells[kCells * 90 / 100];  // the 90 % point
    features[635] = cells[kCells * 95 / 100];  // the 95 % point
    features[636] = cells[kCells * 99 / 100];  // the 99 % point
    return pcode.run(features)[22];
  };
  for (const Case &c : cases)
    for (int stops : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << c.scene.what << ", " << stops << " stops over");
      const std::int32_t with = level(c, stops, true), without = level(c, stops, false);
      if (c.lift > 0.0) {
        EXPECT_GT(with - without, c.lift * kStopOfN) << "with its lights at " << with << ", without them at " << without;
      } else {
        EXPECT_LE(std::abs(with - without), 1) << "with it at " << with << ", without it at " << without;
      }
      EXPECT_GT(level(c, stops + 1, true) - with, 0.7 * kStopOfN);
    }
}

// The older library's balance (the Quorix 2.4 engine's pcode, beside the
// others in this folder) reads a frame's exposure from its light end alone:
// the 99 % point (read at the cells), raised by 0.7 of the height of the
// lightest textured cell (feature 491) above it when the frame has more
// than 10 textured cells (feature 612), less 620, eased as
// 6000 tanh(level / 6000) in whole thousandths. A night scene whose lamps
// fill fewer than one cell in a hundred has its 99 % point among its dim
// tones, 280 N (a stop) under an ordinary frame's, and its lamps, textured
// cells against the dark, where that frame's light end lies. Read at its
// 99 % point alone (as before) it was taken for a frame over a stop under.
TEST(SbaShippedAssets, TheOlderLibrarysLevelReadsTheLightestTones) {
  const ShippedPcode pcode(shippedFileText(kShippedSba / "Pcode" / "pcode-dls_1.7"));
  struct Case {
    const char *what;
    std::int32_t p5, p95, p99, textured, lightest_textured;
    std::int32_t dN;
  } cases[] = {
      // Its edges lie under its 99 % point: 680 - 620 = 60, 6 × 1000 tanh(10 / 1000) = 6 × 9.
      {"an ordinary frame", -600, 600, 680, 300, 650, 54},
      // 400 + 700 (750 - 400) / 1000 - 620 = 25: 6 × 1000 tanh(4 / 1000) = 6 × 3.
      {"a night scene", -900, 100, 400, 90, 750, 18},
      // The same with too few textured cells for their statistics (the
      // analysis then gives the whole frame's): 400 - 620 = -220,
      // 6 × 1000 tanh(-36 / 1000) = 6 × -35.
      {"a night scene of ten textured cells", -900, 100, 400, 10, 750, -210},
      // 420 - 620 = -200: 6 × 1000 tanh(-33 / 1000) = 6 × -32.
      {"an ordinary frame a stop under", -760, 340, 420, 300, 390, -192},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::int32_t> features(720, 0);
    features[491] = c.lightest_textured, features[612] = c.textured;
    features[625] = c.p5, features[635] = c.p95, features[636] = c.p99;
    EXPECT_EQ(pcode.run(features)[22], c.dN);
  }
}

// Scenes of the frame analysis's 864 cells, each at normal exposure and a
// stop over: an ordinary one; scenes whose light tones fill fewer than one
// cell in a hundred, each of them an edge against the dark (a night's lamps
// over a black sky, a dark wood's sunlit leaves); a pale one with no darks;
// and the ordinary one with a speck on its smooth ground, one cell far
// above its lightest tones and no edge. The older library's level follows
// each frame's exposure by a stop, a scene's key moves it by under 0.6 stop
// from the ordinary scene's and the speck not at all. The night's and the
// wood's 99 % points lie among their dim tones, some 1.2 stops under the
// ordinary scene's, as the set's night and foliage photographs' do; read
// there alone, those scenes were taken for frames 1.2 to 1.3 stops under
// and printed far too light.
TEST(SbaShippedAssets, TheOlderLibrarysLevelFollowsExposureNotAFewLights) {
  const ShippedPcode pcode(shippedFileText(kShippedSba / "Pcode" / "pcode-dls_1.7"));
  struct Case {
    ToneScene scene;  // its lamps and lit leaves edges against the dark
    bool speck;       // one smooth cell at twice its lightest tone
  } cases[] = {
      {kOrdinaryScene, false},
      {{"night", 0.85, 0.005, 0.02, 0.40}, false},
      {{"dark wood", 0.0, 0.006, 0.01, 0.40}, false},
      {{"pale", 0.0, 0.0, 0.18, 0.95}, false},
      {{"ordinary with a speck", 0.0, 0.0, 0.02, 0.90}, true},
  };
  constexpr std::size_t kCells = 864;
  auto level = [&](const Case &c, int stops) {
    // The cells in order from the darkest, each at its middle share.
    std::vector<std::int32_t> cells;
    for (std::size_t k = 0; k < kCells; ++k)
      cells.push_back(static_cast<std::int32_t>(std::lround(sceneNegative(sceneTone(c.scene, (k + 0.5) / kCells), stops))));
    // The ramp's edges are textured up to its lightest tenth, the lamps all.
    const std::size_t edges_end = c.scene.lamp_share > 0.0 ? kCells : kCells * 9 / 10;
    const std::int32_t lightest_textured = cells[edges_end - 1];
    if (c.speck) {
      const double lightest = sceneTone(c.scene, (kCells - 0.5) / kCells);
      cells.back() = static_cast<std::int32_t>(std::lround(sceneNegative(2 * lightest, stops)));
    }
    std::vector<std::int32_t> features(720, 0);
    features[491] = lightest_textured, features[612] = 200;
    features[15] = cells.back();                // the lightest cell, which the level does not read
    features[625] = cells[kCells * 5 / 100];    // the 5 % point
    features[635] = cells[kCells * 95 / 100];   // the 95 % point
    features[636] = cells[kCells * 99 / 100];   // the 99 % point
    return pcode.run(features)[22];
  };
  const std::int32_t ordinary = level(cases[0], 0);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.scene.what);
    const std::int32_t normal = level(c, 0), over = level(c, 1);
    EXPECT_GT(over - normal, 0.9 * kStopOfN);
    EXPECT_LT(over - normal, 1.1 * kStopOfN);
    const double reach = (c.speck ? 0.05 : 0.6) * kStopOfN;
    EXPECT_LT(std::abs(normal - ordinary), reach) << "the ordinary scene at " << ordinary << ", this one at " << normal;
  }
}

// The same frames as one roll: the roll's statistics come first (three
// frames or more), and each frame is still brought to the aim (as above).
TEST(SbaShippedAssets, ARollsFramesAreBroughtToTheAimToo) {
  constexpr float kHalfBin = 12.0f / 1.7320508f;
  const std::array<std::uint16_t, 3> values[] = {
      {1800, 1800, 1800}, {1650, 1650, 1650}, {1860, 1800, 1740}, {1700, 1600, 1550}};
  std::vector<AnalysisImage> frames;
  for (const auto &v : values) frames.push_back(uniformFrame(v[0], v[1], v[2]));
  const SbaRollResult result =
      oem_sba_analyze_roll(KORVEL_IMAU_TEST_DLL, kShippedSba, frames, kShippedDpi, {}, {}, std::nullopt);
  ASSERT_EQ(result.balance.size(), 4u);
  for (std::size_t f = 0; f < 4; ++f)
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_NEAR(result.balance[f][k], 1800.0f - values[f][k], 8.0f + kHalfBin)
          << "frame " << f << " channel " << k;
}

}  // namespace
}  // namespace korvel
